// The print dialog of the cards: the system's dialog for the printer or a PDF
// file, with a tab of our own for the set, the colours, the paper and the layout.
// Built when it is asked for and gone when it closes; the choices made in it are
// kept in the user's configuration and shown again at the next opening.
#pragma once

#include <QString>

class QWidget;

namespace suujimikke {

// Shows the dialog and waits for it; on OK prints the cards as chosen. Returns an
// empty string when they were printed or the dialog was cancelled, otherwise why
// they could not be printed.
QString printCardsWithDialog(QWidget* parent);

// Shows the print preview of the cards as the print dialog would print them now,
// with the choices of the last print; its button 「印刷…」 opens the print dialog.
// Returns what printCardsWithDialog() returns, or an empty string.
QString previewCardsWithDialog(QWidget* parent);

} // namespace suujimikke
