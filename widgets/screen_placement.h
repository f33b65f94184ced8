// Where a window opens when the place it asks for would leave part of it off the
// screen: moved just enough to lie wholly on the screen's available area, and, on a
// screen too small for it, with its top-left corner on the screen first, so its
// title bar and menu stay within reach.
#pragma once

#include <QRect>

namespace suujimikke {

QRect keptOnScreen(const QRect& window, const QRect& available);

} // namespace suujimikke
