// Where a window opens when the place it asks for would leave part of it off the
// screen: moved just enough to lie wholly on the screen's available area, and, on a
// screen too small for it, with its top-left corner on the screen first, so its
// title bar and menu stay within reach.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace suujimikke {

QRect keptOnScreen(const QRect& window, const QRect& available);

// The window manager's frame around a top-level window's inner area as it stands
// now: nothing on a bare X server, nor before the window was first shown.
QMargins frameMarginsOf(const QWidget& window);

} // namespace suujimikke
