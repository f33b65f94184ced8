// The printed cards as a PDF file, written whole or not at all.
#pragma once

#include "printing/card_pages.h"

#include <QString>

namespace suujimikke {

// Writes the cards to the file at `path`, taken as given. A file that exists is
// replaced only if it is a regular file; a folder, a device or a pipe is refused
// before anything is written. The pages are drawn first, so a failure to draw
// leaves an existing file as it was. Returns an empty string, or the reason.
QString writeCardsPdf(const QString& path, const CardPrintChoices& choices);

// The paper the cards are printed on when nobody chose: the default printer's if
// it has Letter or A4 as its default, otherwise Letter where the locale measures
// in inches and A4 elsewhere.
QPageSize defaultPaper();

} // namespace suujimikke
