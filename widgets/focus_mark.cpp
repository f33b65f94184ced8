#include "widgets/focus_mark.h"

#include <QBrush>
#include <QPainter>

namespace suujimikke {

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // Qt's half-tone pattern is a checkerboard fixed to the brush origin, so the
    // dots of the four sides meet evenly at the corners whatever the rectangle's
    // size. Its set squares are those where x + y is odd; an origin one pixel to the
    // right sets the even ones, where the mark has always been.
    const QBrush dots(colour, Qt::Dense4Pattern);
    painter.save();
    painter.setBrushOrigin(1, 0);
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), dots);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), dots);
    painter.fillRect(QRect(rect.left(), rect.top() + 1, 1, rect.height() - 2), dots);
    painter.fillRect(QRect(rect.right(), rect.top() + 1, 1, rect.height() - 2), dots);
    painter.restore();
}

} // namespace suujimikke
