// The tab row of our tab control: tabs of a fixed height and a fixed largest width,
// whatever their captions need, along the bottom edge. The current tab's caption
// carries the classic focus mark while the row has the focus.
#pragma once

#include <QTabBar>

namespace suujimikke {

class FixedTabBar : public QTabBar
{
    Q_OBJECT
public:
    FixedTabBar(QWidget* parent, QSize largestTab);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_largestTab;
};

} // namespace suujimikke
