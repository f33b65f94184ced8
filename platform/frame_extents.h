// The frame a window manager will draw around a top-level window, asked of it before
// the window is shown: so the program knows, before anything appears, whether its
// fixed window fits the screen with its title bar. Qt learns the frame only once a
// window is mapped.
#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace suujimikke {

// The frame in device pixels: on X11 through the window managers' common request
// for frame extents, with no frame at all on an X server without a window manager.
// Nothing where it cannot be told: elsewhere than X11, under a window manager that
// does not answer the request, or one that does not answer within a moment.
std::optional<QMargins> frameExtentsBeforeShown(QWindow& window);

} // namespace suujimikke
