// The classic focus mark: a dotted rectangle, one pixel wide, every other pixel set,
// drawn along the inside of a rectangle. Buttons and the current tab carry it.
#pragma once

class QColor;
class QPainter;
class QRect;

namespace suujimikke {

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour);

} // namespace suujimikke
