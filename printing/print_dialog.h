// The print dialog of the cards: the system's dialog for the printer or a PDF
// file, with a tab of our own for the set, the colours, the paper and the layout.
// Built when it is asked for and gone when it closes; the choices made in it are
// kept until the program ends and shown again at the next opening.
#pragma once

#include <QString>

class QWidget;

namespace suujimikke {

// Shows the dialog and waits for it; on OK prints the cards as chosen. Returns an
// empty string when they were printed or the dialog was cancelled, otherwise why
// they could not be printed.
QString printCardsWithDialog(QWidget* parent);

} // namespace suujimikke
