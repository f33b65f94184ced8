#include "widgets/line.h"

#include "widgets/classic_control.h"

#include <QPainter>

#include <algorithm>

namespace suujimikke {

Line::Line(QWidget* parent, const QString& name, QPoint from, QPoint to, const QColor& colour)
    : QWidget(parent), m_colour(colour)
{
    setObjectName(name);
    const QPoint a(px(from.x()), px(from.y()));
    const QPoint b(px(to.x()), px(to.y()));
    // Both end points belong to the line, so a horizontal line is one pixel high.
    const QRect span(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
        QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    // Like every other control, measured from inside the parent's border.
    setGeometry(placeInParent(parent, span));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    markDrawsItself(*this);
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

} // namespace suujimikke
