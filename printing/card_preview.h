// The print preview of the cards: Qt's preview window showing one copy of the job
// as chosen, the run of sheets in its order with the teacher's pages, and naming
// the copies in its title. Its own paper, turning and printing are left out, since
// the print dialog decides them; our button 「印刷」 in their place ends it.
#pragma once

#include "printing/card_print_choices.h"

class QWidget;

namespace suujimikke {

// Where our button of the preview leads: to the printer at once (「印刷」), or to
// the print dialog (「印刷…」).
enum class PreviewEnds { Printing, InThePrintDialog };

// Shows the preview and waits for it. True when it was left by our button.
bool previewCards(const CardPrintChoices& choices, QWidget* parent, PreviewEnds ends);

} // namespace suujimikke
