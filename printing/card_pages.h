// The printed cards: each card with its caption, reading and range above its
// numbers (or its dots), one, two or four cards a sheet with cut marks between them,
// then a page for the performer or the teacher. Drawn as vector text and shapes on
// any paged device, a printer or a PDF writer alike.
#pragma once

#include "printing/card_print_choices.h"

#include <QList>
#include <QString>

#include <vector>

class QPagedPaintDevice;

namespace suujimikke {

// Caption of card k: 壱 弐 参 四 五 六 七; its reading in kana: いち, に, さん...
QString cardCaption(int card);
QString cardReading(int card);

// The papers the cards are laid out for, in the order the dialog offers them, and
// the name each has there and on the command line: B4 and B5 are the Japanese
// (JIS) sizes that schools use, 257 x 364 and 182 x 257 mm.
QList<QPageSize::PageSizeId> cardPapers();
QString paperName(QPageSize::PageSizeId paper);

// Sheets of the whole set: the cards, two or four a sheet when asked, and the
// closing page.
int sheetCount(const CardPrintChoices& choices);

// The sheets to print, counted from 1, in the order they come out: the run asked
// for, last first if asked, as many times as asked. Empty when the run holds no
// sheet.
std::vector<int> sheetOrder(const CardPrintChoices& choices);

// Sets the device's paper and margins from the choices. Call before painting.
void preparePages(QPagedPaintDevice& device, const CardPrintChoices& choices);

// Paints the sheets of sheetOrder(). Returns an empty string, or why nothing could
// be printed.
QString paintCardPages(QPagedPaintDevice& device, const CardPrintChoices& choices);

} // namespace suujimikke
