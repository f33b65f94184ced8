#include "widgets/screen_placement.h"

#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>

namespace suujimikke {

namespace {

// Frames of neighbouring windows are kept this far apart.
constexpr int kGap = 8;

// The start of a span of `length` within [low, high]: `start` if it fits there,
// else moved just enough, and `low` when the span is longer than the room.
int keptWithin(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high + 1 - length));
}

} // namespace

QRect keptOnScreen(const QRect& window, const QRect& available)
{
    if (available.isEmpty())
        return window;
    QRect placed = window;
    placed.moveLeft(keptWithin(window.left(), window.width(), available.left(), available.right()));
    placed.moveTop(keptWithin(window.top(), window.height(), available.top(), available.bottom()));
    return placed;
}

QRect placedBeside(const QRect& owner, const QRect& keepClear, const QSize& wanted, const QSize& least,
    const QRect& available)
{
    const int height = std::min(wanted.height(), available.height());
    const int top = keptWithin(owner.top(), height, available.top(), available.bottom());
    // The window in the columns `left` to `right`, both included, at their left or
    // right end, as wide as they allow.
    const auto inStrip = [&](int left, int right, bool atLeftEnd) {
        const int width = std::min(wanted.width(), right - left + 1);
        return QRect(atLeftEnd ? left : right + 1 - width, top, width, height);
    };
    const auto fits = [&](int left, int right) { return right - left + 1 >= least.width(); };

    const int rightOfOwner = owner.right() + 1 + kGap;
    const int leftOfOwner = owner.left() - 1 - kGap;
    if (fits(rightOfOwner, available.right()))
        return inStrip(rightOfOwner, available.right(), true);
    if (fits(available.left(), leftOfOwner))
        return inStrip(available.left(), leftOfOwner, false);

    const int leftOfClear = keepClear.left() - 1 - kGap;
    const int rightOfClear = keepClear.right() + 1 + kGap;
    const int roomLeft = leftOfClear - available.left() + 1;
    const int roomRight = available.right() - rightOfClear + 1;
    if (std::max(roomLeft, roomRight) >= least.width()) {
        return roomLeft >= roomRight ? inStrip(available.left(), leftOfClear, true)
                                     : inStrip(rightOfClear, available.right(), false);
    }
    const QSize size(std::min(wanted.width(), available.width()), height);
    return keptOnScreen(QRect(QPoint(rightOfOwner, top), size), available);
}

QSize sizedForUntoldPlace(
    const QSize& owner, int clearFrom, const QSize& wanted, int smallest, const QRect& available)
{
    // Both in the middle: the companion's right edge lies half its width right of
    // the owner's middle.
    const int clearInMiddle = 2 * (clearFrom - kGap) - owner.width();
    return { std::min({ wanted.width(), available.width(), std::max(clearInMiddle, smallest) }),
        std::min(wanted.height(), available.height()) };
}

bool stillWherePlaced(const QRect& now, const QRect& placed)
{
    constexpr int kRounding = 2;
    const auto near = [](int a, int b) { return std::abs(a - b) <= kRounding; };
    return near(now.left(), placed.left()) && near(now.top(), placed.top())
        && near(now.right(), placed.right()) && near(now.bottom(), placed.bottom());
}

QMargins frameMarginsOf(const QWidget& window)
{
    // Asked of the window itself: the widget's own account may predate the window
    // manager's last word, after the window was minimised and restored.
    if (const QWindow* handle = window.windowHandle(); handle && window.isVisible())
        return handle->frameMargins();
    return {};
}

} // namespace suujimikke
