#include "widgets/tab_control.h"

#include <QShortcut>

namespace suujimikke {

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
    // The page is listed before its tab is added: adding the first tab makes it
    // current at once, and showing it needs the page. Each page then gets its
    // visibility here.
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
