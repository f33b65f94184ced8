#include "widgets/screen_placement.h"

#include <QWidget>

#include <algorithm>

namespace suujimikke {

namespace {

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

QMargins frameMarginsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return { inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom() };
}

} // namespace suujimikke
