// The print dialog of the cards: the system's dialog for the printer or a PDF
// file, with a tab of our own for the set, the colours and the paper. Built when
// it is asked for and gone when it closes.
#pragma once

#include <QString>

class QWidget;

namespace suujimikke {

// Shows the dialog and waits for it; on OK prints the cards as chosen. Returns an
// empty string when they were printed or the dialog was cancelled, otherwise why
// they could not be printed.
QString printCardsWithDialog(QWidget* parent);

} // namespace suujimikke
