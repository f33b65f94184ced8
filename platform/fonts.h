// The window definitions name two Japanese fonts that a Linux desktop does not have.
// These stand-ins keep their sizes (given in points at 96 dots per inch, so set in
// pixels to stay true to the fixed layout) and fall back to any installed Japanese font.
#pragma once

#include <QFont>

namespace suujimikke {

// The brush script of the tab captions and buttons.
QFont brushFont(double points, bool italic);

// The gothic face of the about window's link.
QFont linkFont(double points);

// Points at 96 dots per inch to pixels.
int pointsToPixels(double points);

} // namespace suujimikke
