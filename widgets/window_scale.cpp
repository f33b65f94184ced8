#include "widgets/window_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace suujimikke {

namespace {

// Eighths of a device pixel: 1.25, 1.5 and 1.75 among them, as desktops offer.
constexpr double kScaleStep = 8;

// A title bar and border as window managers draw them at a scale of 1, grown with
// the desktop's scale: what a window's frame is taken to be when nothing tells it.
constexpr QMargins kCommonFrame(4, 32, 4, 4);

} // namespace

double fittingFactor(QSize window, QMargins frame, QSize available, double ratio, bool frameScales)
{
    if (window.isEmpty() || available.isEmpty() || ratio <= 0)
        return 1;
    // In device pixels, where the frame of the window manager keeps its size.
    const double frameWidth = frame.left() + frame.right();
    const double frameHeight = frame.top() + frame.bottom();
    const double roomWidth = available.width() * ratio;
    const double roomHeight = available.height() * ratio;
    const auto scaleFor = [&](double room, double frameSide, int side) {
        return frameScales ? room / (side + frameSide / ratio) : (room - frameSide) / side;
    };
    const double largest = std::min(
        scaleFor(roomWidth, frameWidth, window.width()), scaleFor(roomHeight, frameHeight, window.height()));
    // A tiny margin for the ratio's own rounding: a window that fits at this scale fits.
    if (largest >= ratio - 1e-9)
        return 1;
    const double stepped = std::max(kSmallestScale, std::floor(largest * kScaleStep) / kScaleStep);
    return std::min(1.0, stepped / ratio);
}

ScreenFit fitOnScreen(QWidget& window, const FrameAsker& askFrame, double ownFactor)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return {};
    const double ratio = screen->devicePixelRatio();
    const QSize available = screen->availableGeometry().size();
    // Wayland's windows draw their own title bars, at the window's scale.
    const bool frameScales = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    // Window managers draw their frames at the desktop's scale, never at ours.
    QMargins frame = kCommonFrame * (ownFactor > 0 ? ratio / ownFactor : ratio);
    double factor = fittingFactor(window.size(), frame, available, ratio, frameScales);
    if (factor < 1 && askFrame) {
        window.winId();
        if (const std::optional<QMargins> told = askFrame(*window.windowHandle())) {
            frame = *told;
            factor = fittingFactor(window.size(), frame, available, ratio, frameScales);
        }
    }
    // In whole pixels of the scale of now, none of the frame's device pixels left out.
    const auto pixels = [ratio](int device) { return int(std::ceil(device / ratio - 1e-9)); };
    return { factor,
        QMargins(pixels(frame.left()), pixels(frame.top()), pixels(frame.right()), pixels(frame.bottom())) };
}

} // namespace suujimikke
