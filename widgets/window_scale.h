// Whether our fixed windows fit the screen at the scale they are drawn at, and the
// largest scale at which they would: the layout stays the layout, only drawn smaller,
// so that every control stays within reach. platform/scale_factor.h applies it.
#pragma once

#include <QMargins>
#include <QSize>

#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace suujimikke {

// The smallest scale the windows are drawn at, however small the screen: below it
// the text could not be read, and the window is placed as the screen allows.
inline constexpr double kSmallestScale = 0.5;

// How many times smaller than now a window of `window` pixels must be drawn, with a
// frame of `frame` device pixels around it, to fit an area of `available` pixels,
// where a pixel is `ratio` device pixels: 1 when it fits as it is. The window's
// pixels shrink with the scale; a frame the window manager draws does not, while
// one the program draws itself (`frameScales`, Wayland's) does. The scale found is
// rounded down to an eighth, so pixels map to device pixels in few patterns, and is
// never below kSmallestScale.
double fittingFactor(QSize window, QMargins frame, QSize available, double ratio, bool frameScales);

// The frame a window will have, in device pixels, where the desktop can tell it.
using FrameAsker = std::function<std::optional<QMargins>(QWindow&)>;

// How `window`, built and not yet shown, fits the screen it opens on: how many times
// smaller than now it must be drawn to fit the available area with its frame (1 when
// it fits), and that frame in pixels of the scale of now. The frame is asked for
// only when a window of its size might not fit; where it is not asked for or cannot
// be told, a title bar and border of common size stand in, at the desktop's scale:
// the screen's, less `ownFactor`, the factor the program itself asked Qt for.
struct ScreenFit
{
    double factor = 1;
    QMargins frame;
};
ScreenFit fitOnScreen(QWidget& window, const FrameAsker& askFrame, double ownFactor = 1);

} // namespace suujimikke
