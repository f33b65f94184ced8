// Our tab "カード" of the print dialog: which set, numbers or dots, the colours, the
// paper, how many cards a sheet and the pages after the cards. The only place of the dialog for the paper and
// the colours. The dialog owns it.
#pragma once

#include "printing/card_print_choices.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace suujimikke {

class CardPrintOptions : public QWidget
{
    Q_OBJECT
public:
    // Opens showing `shown`: the last choices, or the first ones.
    explicit CardPrintOptions(const CardPrintChoices& shown, QWidget* parent = nullptr);

    // What the tab shows; the run of sheets and the copies are the dialog's.
    CardPrintChoices choices() const;

signals:
    void changed();

private:
    QButtonGroup* m_set = nullptr;
    QButtonGroup* m_kind = nullptr;
    QButtonGroup* m_colours = nullptr;
    QButtonGroup* m_layout = nullptr;
    QComboBox* m_paper = nullptr;
    QCheckBox* m_rulesPage = nullptr;
    QCheckBox* m_answerKey = nullptr;
    QCheckBox* m_performerPage = nullptr;
};

} // namespace suujimikke
