#include "platform/controls.h"

#include <QEvent>
#include <QKeyEvent>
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

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // A checkerboard's dark squares along the ring, so the dots of the four sides
    // meet evenly at the corners whatever the rectangle's size.
    QPolygon dots;
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        dot(rect.right(), y);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    painter.drawPoints(dots);
    painter.restore();
}

namespace {

// One ring of a 3-D edge: one colour along the top and left, another along the
// bottom and right, which also takes the two far corners.
void drawEdgeRing(QPainter& painter, const QRect& ring, const QColor& upperLeft, const QColor& lowerRight)
{
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), upperLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), upperLeft);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), lowerRight);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), lowerRight);
}

// The edge is two pixels wide; the focus mark keeps one pixel clear of it.
constexpr int kEdgeWidth = 2;
constexpr int kFocusMarkInset = kEdgeWidth + 1;

} // namespace

ClassicButton::ClassicButton(
    QWidget* parent, const QString& name, const QString& caption, const TwipsRect& place, const QColor& face)
    : QPushButton(caption, parent)
{
    setObjectName(name);
    setGeometry(placeInParent(parent, place));
    setAutoDefault(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Button, face);
    setPalette(colours);
    // paintEvent covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClassicButton::paintEvent(QPaintEvent*)
{
    // The active colours in every state: while the about window is open this
    // button's window takes no input, yet nothing in it greys out.
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);
    const QColor highlight = toQColor(kSystemButtonHighlight, colours);
    const QColor light = toQColor(kSystemButtonLight, colours);
    const QColor shadow = toQColor(kSystemButtonShadow, colours);
    const QColor darkShadow = toQColor(kSystemButtonDarkShadow, colours);

    QPainter painter(this);
    const QRect whole = rect();
    painter.fillRect(whole, colours.color(QPalette::Button));
    const QRect inner = whole.adjusted(1, 1, -1, -1);
    const bool sunken = isDown() || isChecked();
    if (sunken) {
        drawEdgeRing(painter, whole, shadow, highlight);
        drawEdgeRing(painter, inner, darkShadow, light);
    } else {
        drawEdgeRing(painter, whole, highlight, darkShadow);
        drawEdgeRing(painter, inner, light, shadow);
    }

    // A sunken button's caption sits a pixel lower and to the right, as if pushed in.
    const QRect captionArea = sunken ? whole.translated(1, 1) : whole;
    painter.setFont(font());
    painter.setPen(colours.color(QPalette::ButtonText));
    painter.drawText(captionArea, Qt::AlignCenter, text());

    if (hasFocus()) {
        drawFocusMark(painter,
            whole.adjusted(kFocusMarkInset, kFocusMarkInset, -kFocusMarkInset, -kFocusMarkInset),
            colours.color(QPalette::ButtonText));
    }
}

void ClassicButton::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the button that has the focus, as Space does; with no default
    // button in the window, Enter elsewhere does nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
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
