/*
 * A borderless frame placed inside its parent's border and filled with a fixed background, tagged
 * as self-drawing so the classic look sets it no style.
 */
#include "widgets/plain_frame.h"

#include "widgets/classic_control.h"

namespace suujimikke {

PlainFrame::PlainFrame(QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background)
    : QWidget(parent)
{
    setObjectName(name);
    setGeometry(placeInParent(parent, place));
    setBackground(*this, background);
    markDrawsItself(*this);
}

bool PlainFrame::event(QEvent* event)
{
    return swallowsToolTip(*this, event) || QWidget::event(event);
}

} // namespace suujimikke
