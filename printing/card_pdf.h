// The printed cards as a PDF file, written whole or not at all.
#pragma once

#include "printing/card_pages.h"

#include <QByteArray>
#include <QString>

namespace suujimikke {

// Why something was not written: in the program's language, and in English for
// the second line of the command line's messages. Both empty when it was.
struct WriteFailure
{
    QString japanese;
    QString english;

    bool failed() const { return !japanese.isEmpty(); }
};

// Writes the cards to the file named by `fileName`, the bytes of the name as the
// file system holds them. The pages go, as they are drawn, to a new file in the
// target's folder, which replaces the target only once it is complete, so a
// failure at any step, or `painted` stopping the pages, leaves an existing file as
// it was and no new one behind. A target that exists is replaced only if it is a
// regular file the user may write (through a symbolic link, the file it names),
// and keeps its permission bits.
WriteFailure writeCardsPdf(
    const QByteArray& fileName, const CardPrintChoices& choices, const SheetPainted& painted = {});

// The reason for a system error number (errno), in both languages.
WriteFailure writeFailure(int error);

// The paper the cards are printed on when nobody chose: the default printer's if
// it has Letter or A4 as its default, otherwise Letter where the locale measures
// in inches and A4 elsewhere.
QPageSize defaultPaper();

} // namespace suujimikke
