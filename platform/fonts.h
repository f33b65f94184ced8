// The two Japanese faces of our windows: a heavy brush script for the main window's
// captions and a gothic for the about window's link. Sizes are given in points at
// 96 dots per inch and set in pixels, so the fixed layout keeps its proportions.
#pragma once

#include <QFont>

namespace suujimikke {

// The brush script of the tab captions and buttons. Its face is built into the
// program (assets/fonts), cut down to the characters of those captions, and drawn
// emboldened; without it, an installed brush face or any Japanese font stands in.
QFont brushFont(double points, bool italic);

// The gothic face of the about window's link.
QFont linkFont(double points);

// Points at 96 dots per inch to pixels.
int pointsToPixels(double points);

} // namespace suujimikke
