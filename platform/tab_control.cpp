#include "platform/tab_control.h"

#include "platform/controls.h"

#include <QPainter>
#include <QShortcut>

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
    caption = caption.adjusted(-4, 0, 4, 0) & tab.adjusted(4, 4, -4, -4);
    QPainter painter(this);
    drawFocusMark(painter, caption, palette().color(QPalette::Active, QPalette::WindowText));
}

TabControl::TabControl(
    QWidget* parent, const QString& name, const QRect& place, int stripHeight, int largestTabWidth)
    : QWidget(parent),
      m_tabBar(new FixedTabBar(this, QSize(largestTabWidth, stripHeight))),
      m_stripHeight(stripHeight)
{
    setObjectName(name);
    setGeometry(place);
    setAutoFillBackground(true);
    m_tabBar->setObjectName(name + QStringLiteral("_tabs"));
    m_tabBar->setGeometry(0, height() - stripHeight, width(), stripHeight);
    setFocusProxy(m_tabBar);
    connect(m_tabBar, &QTabBar::currentChanged, this, &TabControl::showPage);

    // Ctrl+Tab pages forward and Ctrl+Shift+Tab back from anywhere in the window.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    auto* previousAlt = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    for (QShortcut* shortcut : { next, previous, previousAlt })
        shortcut->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] { step(1); });
    connect(previous, &QShortcut::activated, this, [this] { step(-1); });
    connect(previousAlt, &QShortcut::activated, this, [this] { step(-1); });
}

QWidget* TabControl::addPage(const QString& caption)
{
    auto* page = new QWidget(this);
    page->setObjectName(objectName() + QStringLiteral("_page%1").arg(m_pages.size()));
    page->setGeometry(0, 0, width(), height() - m_stripHeight);
    page->setAutoFillBackground(true);
    m_pages.append(page);
    // Adding the first tab makes it current and reports it before the page is listed,
    // so every page is shown or hidden here once it is known.
    m_tabBar->addTab(caption);
    page->setVisible(m_pages.size() - 1 == m_tabBar->currentIndex());
    return page;
}

QWidget* TabControl::page(int index) const
{
    return m_pages.value(index);
}

int TabControl::count() const
{
    return int(m_pages.size());
}

int TabControl::currentIndex() const
{
    return m_tabBar->currentIndex();
}

void TabControl::setCurrentIndex(int index)
{
    m_tabBar->setCurrentIndex(index);
}

void TabControl::showPage(int index)
{
    // Show the new page before hiding the old one so the focus does not leave the
    // window in between.
    if (QWidget* shown = page(index))
        shown->setVisible(true);
    for (int i = 0; i < count(); ++i) {
        if (i != index)
            m_pages[i]->setVisible(false);
    }
    emit currentChanged(index);
}

void TabControl::step(int by)
{
    if (count() > 0)
        setCurrentIndex((currentIndex() + by + count()) % count());
}

} // namespace suujimikke
