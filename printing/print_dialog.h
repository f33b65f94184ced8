// The print dialog of the cards: the system's dialog for the printer or a PDF
// file, with a tab of our own for the set, the colours, the paper and the layout.
// Built when it is asked for and gone when it closes; the choices made in it are
// kept until the program ends and shown again at the next opening.
#pragma once

#include "printing/card_pages.h"

#include <QString>

class QPrinter;
class QWidget;

namespace suujimikke {

// Shows the dialog and waits for it; on OK prints the cards as chosen. Returns an
// empty string when they were printed or the dialog was cancelled, otherwise why
// they could not be printed.
QString printCardsWithDialog(QWidget* parent);

// Prints the cards on the printer as the print dialog left it. Its copies, their
// order and its run of sheets are ours to paint; the printer is then told to print
// each page it is sent once, as sent, or a printer that makes its own copies would
// print copies of copies. Returns an empty string, or why nothing was printed.
QString printCardsOnPrinter(QPrinter& printer, CardPrintChoices choices, const SheetPainted& painted = {});

} // namespace suujimikke
