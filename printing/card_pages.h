// The printed cards: one page a card, its caption and its numbers in a regular
// grid, then a page that tells the performer how to do the trick with them. Drawn
// as vector text and shapes on any paged device, a printer or a PDF writer alike.
#pragma once

#include "printing/card_print_choices.h"

#include <QSize>
#include <QString>

class QPagedPaintDevice;

namespace suujimikke {

// The grid a card's numbers stand in, columns across and rows down: 4 x 4 for 16
// numbers, 4 x 8 for 32 and 8 x 8 for 64, so the cells stay near square on an
// upright page.
QSize cardGrid(int numbersPerCard);

// Caption of card k: 壱 弐 参 四 五 六 七.
QString cardCaption(int card);

// Sets the device's paper and margins from the choices. Call before painting.
void preparePages(QPagedPaintDevice& device, const CardPrintChoices& choices);

// Paints every page. Returns an empty string, or why nothing could be printed.
QString paintCardPages(QPagedPaintDevice& device, const CardPrintChoices& choices);

} // namespace suujimikke
