// One button of an answer pair, "ある" or "ない": drawn and pressed as every classic
// button, checkable, and one of two radio buttons of its card's pair to a screen
// reader, which would call a checkable push button a check box.
#pragma once

#include "widgets/classic_button.h"

namespace suujimikke {

class AnswerButton : public ClassicButton
{
    Q_OBJECT
public:
    AnswerButton(QWidget* frame, const QString& name, const QString& caption, const TwipsRect& place);
};

} // namespace suujimikke
