// Our tab "カード" of the print dialog: which set of cards, colours or ink-saving
// black, and the paper. The dialog owns it.
#pragma once

#include "printing/card_pages.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;

namespace suujimikke {

class CardPrintOptions : public QWidget
{
    Q_OBJECT
public:
    explicit CardPrintOptions(const QPageSize& paper, QWidget* parent = nullptr);

    CardPrintChoices choices() const;

private:
    QButtonGroup* m_set = nullptr;
    QButtonGroup* m_colours = nullptr;
    QComboBox* m_paper = nullptr;
};

} // namespace suujimikke
