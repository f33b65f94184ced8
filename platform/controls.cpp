#include "platform/controls.h"

#include <QEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace suujimikke {

void setBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QRect placeInParent(const QWidget* parent, const QRect& pixels)
{
    return parent ? pixels.translated(parent->contentsRect().topLeft()) : pixels;
}

QRect placeInParent(const QWidget* parent, const TwipsRect& place)
{
    return placeInParent(parent, toPixels(place));
}

namespace {

// Qt hands a tool-tip request on to the parent when a widget has no tip of its own;
// the classic controls instead show nothing.
bool swallowsToolTip(QWidget& widget, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !widget.toolTip().isEmpty())
        return false;
    QToolTip::hideText();
    event->accept();
    return true;
}

} // namespace

PictureBox::PictureBox(
    QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background, Border border)
    : QLabel(parent)
{
    setObjectName(name);
    setGeometry(placeInParent(parent, place));
    setBackground(*this, background);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (border == Border::Sunken) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

bool PictureBox::event(QEvent* event)
{
    return swallowsToolTip(*this, event) || QLabel::event(event);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    // QLabel would grey the picture out while the window is disabled.
    QPainter painter(this);
    drawFrame(&painter);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), picture);
}

PlainFrame::PlainFrame(QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(placeInParent(parent, place));
    setBackground(*this, background);
}

bool PlainFrame::event(QEvent* event)
{
    return swallowsToolTip(*this, event) || QWidget::event(event);
}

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
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
}

} // namespace suujimikke
