// The printed cards as a PDF file, written whole or not at all.
#pragma once

#include "files/write_failure.h"
#include "printing/card_pages.h"

#include <QByteArray>
#include <QString>

namespace suujimikke {

// Writes the cards to the file named by `fileName`, the bytes of the name as the
// file system holds them. The pages go to the file as they are drawn, and the
// file is written whole, as writeWholeFile() says, or not at all: a failure at any
// step, or `painted` stopping the pages, leaves an existing file as it was. Memory
// that runs out throws std::bad_alloc, with the target as it was.
WriteFailure writeCardsPdf(
    const QByteArray& fileName, const CardPrintChoices& choices, const SheetPainted& painted = {});

// Why no cards can be printed, in both languages, where the gothic face cannot
// write Japanese (gothicWritesJapanese()): every text but the figures would be
// dots. Empty when it can.
WriteFailure missingJapaneseFace();

// The paper the cards are printed on when nobody chose: the default printer's
// default paper when the cards are laid out for it (cardPapers(): A4, B5, B4, A3
// or Letter); otherwise Letter where the system's locale measures in US units,
// and A4 elsewhere.
QPageSize defaultPaper();

} // namespace suujimikke
