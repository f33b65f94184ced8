/*
 * A bottom-edge tab row whose tabs all share one size: the bar's width split equally, capped at
 * the largest tab's width. The focus mark is painted over Qt's own drawing.
 */
#include "widgets/fixed_tab_bar.h"

#include "widgets/focus_mark.h"

#include <QPainter>

namespace suujimikke {

FixedTabBar::FixedTabBar(QWidget* parent, QSize largestTab) : QTabBar(parent), m_largestTab(largestTab)
{
    setShape(QTabBar::RoundedSouth);
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
}

QSize FixedTabBar::tabSizeHint(int) const
{
    // Three tabs on 300 pixels with a largest width of 120 each get 100; never under 1 pixel.
    const int share = count() > 0 ? width() / count() : m_largestTab.width();
    return QSize(qMin(m_largestTab.width(), qMax(share, 1)), m_largestTab.height());
}

QSize FixedTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void FixedTabBar::paintEvent(QPaintEvent* event)
{
    QTabBar::paintEvent(event);
    const int current = currentIndex();
    if (!hasFocus() || current < 0)
        return;
    // The classic focus mark around the current tab's caption, kept inside the tab.
    const QRect tab = tabRect(current);
    const QFontMetrics metrics(font());
    QRect caption(QPoint(), QSize(metrics.horizontalAdvance(tabText(current)), metrics.height()));
    caption.moveCenter(tab.center());
    // Four pixels wider on each side, then cut to the tab less 4 pixels all round.
    caption = caption.adjusted(-4, 0, 4, 0) & tab.adjusted(4, 4, -4, -4);
    QPainter painter(this);
    drawFocusMark(painter, caption, palette().color(QPalette::Active, QPalette::WindowText));
}

} // namespace suujimikke
