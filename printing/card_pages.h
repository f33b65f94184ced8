// The printed cards: each card with its caption, reading and range above its
// numbers (or its dots), one, two or four cards a sheet with cut marks between them,
// then, as chosen, the rules for the children, the answer key and a page for the
// performer or the teacher. Drawn as vector text and shapes on any paged device, a
// printer or a PDF writer alike, one sheet after the other.
#pragma once

#include "printing/card_print_choices.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace suujimikke {

// The papers the cards are laid out for, in the order the dialog offers them, and
// the name each has there and on the command line: B4 and B5 are the Japanese
// (JIS) sizes that schools use, 257 x 364 and 182 x 257 mm.
QList<QPageSize::PageSizeId> cardPapers();
QString paperName(QPageSize::PageSizeId paper);

// Sheets of the whole set, as the print dialog counts its pages: the cards, two or
// four a sheet when asked, then the pages chosen after them: the rules (on the
// last sheet of cards where it has room), the answer key (one page for each 64
// numbers), the performer's page.
int sheetCount(const CardPrintChoices& choices);

// Whether a sheet of the set, counted from 1, comes in every copy: the cards, and
// the rules where they have a sheet of their own; the answer key and the
// performer's page come once a job.
bool inEveryCopy(const CardPrintChoices& choices, int sheet);

// The sheets to print, counted from 1, in the order they come out: of the run asked
// for, the cards and the rules as many times as asked, then the answer key and the
// performer's page once; all of it last first if asked. Empty when the run holds no
// sheet.
std::vector<int> sheetOrder(const CardPrintChoices& choices);

// Told after each sheet has been painted, with the sheets done and the sheets of
// the job; painting goes on while it returns true.
using SheetPainted = std::function<bool(int done, int total)>;

// Sets the device's paper and margins from the choices. Call before painting.
void preparePages(QPagedPaintDevice& device, const CardPrintChoices& choices);

// Paints the sheets of sheetOrder(), each handed to the device as it is done, so
// that a job of any length needs the memory of one sheet. Returns an empty string,
// also when `painted` stopped it, or why nothing could be printed.
QString paintCardPages(
    QPagedPaintDevice& device, const CardPrintChoices& choices, const SheetPainted& painted = {});

} // namespace suujimikke
