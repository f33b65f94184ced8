// Our tabbed control for the main window's cards: one row of tabs along the bottom
// edge and pages that lie above it. A page covers the control from its top-left
// corner, so controls on a page are placed relative to the tab control itself, and
// only the current page is shown. The current tab's caption carries the focus mark
// while the tab row has the focus.
#pragma once

#include "widgets/fixed_tab_bar.h"

#include <QVector>
#include <QWidget>

namespace suujimikke {

class TabControl : public QWidget
{
    Q_OBJECT
public:
    // `stripHeight` is the height of the tab row, `largestTabWidth` the widest a tab gets.
    TabControl(
        QWidget* parent, const QString& name, const QRect& place, int stripHeight, int largestTabWidth);

    // Adds a page with its tab; the returned page owns the controls placed on it.
    QWidget* addPage(const QString& caption);
    QWidget* page(int index) const;
    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    FixedTabBar* tabBar() const { return m_tabBar; }

signals:
    void currentChanged(int index);

private:
    void showPage(int index);
    void step(int by);

    FixedTabBar* m_tabBar;
    QVector<QWidget*> m_pages;
    int m_stripHeight;
};

} // namespace suujimikke
