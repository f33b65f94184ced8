#include "widgets/picture_box.h"

#include "widgets/classic_control.h"

#include <QPainter>

namespace suujimikke {

namespace {

// The classic sunken border, two pixels wide: grey over white outside, black over
// light grey inside. Each line is a filled pixel of the layout, not a line of one
// device pixel, so that at every scale it grows as the picture's offset does and
// meets the picture without a gap.
void drawSunkenBorder(QPainter& painter, const QRect& box, const QPalette& palette)
{
    const int w = box.width();
    const int h = box.height();
    const auto edges = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        const int x = box.x() + inset;
        const int y = box.y() + inset;
        const int side = 2 * inset;
        painter.fillRect(QRect(x, y, 1, h - side - 1), topLeft);
        painter.fillRect(QRect(x, y, w - side - 1, 1), topLeft);
        painter.fillRect(QRect(x, y + h - side - 1, w - side, 1), bottomRight);
        painter.fillRect(QRect(x + w - side - 1, y, 1, h - side), bottomRight);
    };
    edges(0, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    edges(1, palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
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
    markDrawsItself(*this);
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
    // QLabel would grey the picture out while the window is disabled. The border is
    // drawn here, not by the style: no style can change it, and the eighty-odd
    // boxes of the main window need none.
    QPainter painter(this);
    if (frameShape() == QFrame::WinPanel)
        drawSunkenBorder(painter, rect(), palette());
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    // At a scale the drawing was not made for, its pixels are resampled rather than
    // repeated unevenly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, picture.devicePixelRatio() != devicePixelRatioF());
    painter.drawPixmap(inner.topLeft(), picture);
}

} // namespace suujimikke
