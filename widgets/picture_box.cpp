#include "widgets/picture_box.h"

#include "widgets/classic_control.h"

#include <QPainter>
#include <qdrawutil.h>

namespace suujimikke {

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
        qDrawWinPanel(&painter, rect(), palette(), true);
    const QPixmap picture = pixmap();
    if (picture.isNull())
        return;
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.drawPixmap(inner.topLeft(), picture);
}

} // namespace suujimikke
