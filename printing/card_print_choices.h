// What the user chose to print: the set of cards, colours or ink-saving black, and
// the paper. The dialog's tab and the command line both give one.
#pragma once

#include <QPageSize>

namespace suujimikke {

struct CardPrintChoices
{
    int cardCount = 5; // 5, 6 or 7: the numbers 1 to 31, 63 or 127
    bool inkSaving = false; // black on white, nothing filled
    QPageSize paper = QPageSize(QPageSize::A4);
};

} // namespace suujimikke
