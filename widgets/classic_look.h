// Our windows own their look: the style, the palette and the default font that draw
// them are ours, never the desktop's, so a dark theme, another style or a larger
// general font on the user's desktop leaves every pixel of them as laid out.
#pragma once

#include <QPalette>

class QWidget;

namespace suujimikke {

// The classic light palette that the system colours of our layout tables resolve
// to: a grey button face with white and light-grey highlights over grey and black
// shadows, black text on white fields. Every role of every group is set, so
// nothing of the application's palette shows through.
QPalette classicPalette();

// Gives a finished window and every control in it our style, palette (the classic
// one, or a variant of it) and default font. Called once its controls are built;
// the style is owned by the window and, created after every control, destroyed
// after them too.
void adoptClassicLook(QWidget& window, const QPalette& palette = classicPalette());

} // namespace suujimikke
