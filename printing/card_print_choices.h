// What the user chose to print: the set of cards, numbers or dots, the colours, the
// paper, how many cards a sheet, the pages beyond the cards, and which sheets in
// which order how many times.
// The dialog's tab and the command line both give one.
#pragma once

#include "core/deduction.h"

#include <QPageSize>

namespace suujimikke {

enum class CardColours {
    Screen, // as on screen: red cells, green figures
    Grey, // the same cards in shades of grey, each as light as its colour
    InkSaving, // black on white, nothing filled
};

struct CardPrintChoices
{
    int cardCount = kCardCount; // 5, 6 or 7: the numbers 1 to 31, 63 or 127; first the screen's five
    bool dotCards = false; // card k shows 2^(k-1) dots instead of its numbers
    CardColours colours = CardColours::Screen;
    QPageSize paper = QPageSize(QPageSize::A4);
    int cardsPerSheet = 1; // 1, 2 or 4, with cut marks between them

    // The pages after the cards. The rules are the children's, one in each copy;
    // the answer key and the performer's page give the trick away, so they come
    // once a job, after all the copies.
    bool rulesPage = false; // how to play, in the help window's words
    bool answerKey = false; // every number with the cards it is on and its binary digits
    bool performerPage = true; // how to do the trick, or for dot cards how to teach with them

    // The run of sheets, as a print dialog asks for it: sheets counted from 1, the
    // whole set when both are 0.
    int firstSheet = 0;
    int lastSheet = 0;
    bool lastSheetFirst = false;
    int copies = 1;
    bool collateCopies = true; // whole sets one after the other, else each sheet n times
};

} // namespace suujimikke
