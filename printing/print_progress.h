// How far a print has come, in words a teacher checks against the printer's tray:
// 「12 / 32 部」 and the sheets, then the sending to the printer, with 中止. Shown
// when the job takes more than a moment, modal to the whole program, so that
// nothing starts another print meanwhile.
#pragma once

#include "printing/card_print_choices.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class QProgressBar;
class QProgressDialog;
class QWidget;

namespace suujimikke {

class PrintProgress
{
public:
    PrintProgress(const CardPrintChoices& choices, QWidget* parent);
    ~PrintProgress();

    // Told after each sheet drawn; false once 中止 was pressed.
    bool sheetsDrawn(int done, int total);
    // Told as the document goes to the printer; false once 中止 was pressed.
    bool bytesSent(qint64 sent, qint64 total);
    bool stopped() const;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QProgressBar* m_bar = nullptr;
    int m_copies = 1;
    // For each sheet of the job in its order, the copies done once it is drawn.
    std::vector<int> m_copiesDone;
};

} // namespace suujimikke
