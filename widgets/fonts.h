// The Japanese faces of our windows: a heavy brush script for the main window's
// captions, a gothic for the about window's link, and the gothic at dialog size for
// every text that names no face of its own. Sizes are given in points at 96 dots
// per inch and set in pixels, so the fixed layout keeps its proportions; every
// property is set, so nothing of the desktop's general font shows through.
#pragma once

#include <QFont>

namespace suujimikke {

// The brush script of the tab captions and buttons. Its face is built into the
// program (assets/fonts), cut down to the characters of those captions, and drawn
// emboldened; without it, an installed brush face or any Japanese font stands in.
QFont brushFont(double points, bool italic);

// The gothic face of the about window's link, underlined.
QFont linkFont(double points);

// The face and size of every text whose font is the default one: the menu bar, the
// about window's labels and its OK button. A classic dialog face, a gothic at
// 9 points, which the fixed boxes were laid out for.
QFont defaultFont();

// The gothic face at any size, for running text: the help window and the printed
// notes for the performer.
QFont gothicFont(double points);

// Whether the gothic face was loaded and draws the Japanese the program writes:
// false where the font list holds no such face (missing, cut short, not a font,
// a Latin face in its place), and every such character would come out as a dot.
// The faces are looked up and their glyphs read on the way, so that drawing later
// finds them made: called before printing, while running short is still handled.
// Throws std::bad_alloc when the face could not be read for want of memory.
bool gothicWritesJapanese();

// Points at 96 dots per inch to pixels.
int pointsToPixels(double points);

} // namespace suujimikke
