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

// Where a companion window's frame opens next to the frame `owner` on the area
// `available`: beside it, right first, then left, where `least` fits, as large as
// `wanted` allows there; failing that over `owner` but clear of `keepClear`, on the
// side of it with more room and as far from it as the area allows; failing that
// beside it, kept on the area. Never larger than the area.
QRect placedBeside(const QRect& owner, const QRect& keepClear, const QSize& wanted, const QSize& least,
    const QRect& available);

// The size of a companion window's frame where the desktop places windows itself
// and tells the program nowhere (Wayland). GNOME Shell 48 opens every new window in
// the middle of the area `available`, the owner (of frame size `owner`) and the
// companion alike; GNOME 43 the companion beside the owner where it fits whole,
// else at the area's top left. So the companion is narrow enough to end, in the
// middle, before the column `clearFrom` of the owner's frame (counted from the
// frame's left edge), which then stays in view under both; as large as `wanted`
// allows, never narrower than `smallest` nor larger than the area.
QSize sizedForUntoldPlace(
    const QSize& owner, int clearFrom, const QSize& wanted, int smallest, const QRect& available);

// Whether a window's frame `now` is still the frame `placed` that the program gave
// it, give or take the pixel that converting to device pixels and back rounds off at
// a fractional scale, on each edge and in each frame margin: a window the user has
// moved or resized is off by more.
bool stillWherePlaced(const QRect& now, const QRect& placed);

// The window manager's frame around a top-level window's inner area as it stands
// now: nothing on a bare X server, nor before the window was first shown.
QMargins frameMarginsOf(const QWidget& window);

} // namespace suujimikke
