// A picture box: shows its picture unscaled from the top-left corner of its inner
// area, cut off where it reaches past the box. A sunken box has the standard
// two-pixel inset border. Without a tool tip of its own it shows none, rather than
// its parent's, and it shows its picture unchanged while its window is disabled.
#pragma once

#include "widgets/units.h"

#include <QLabel>

namespace suujimikke {

class PictureBox : public QLabel
{
    Q_OBJECT
public:
    enum class Border { None, Sunken };
    PictureBox(QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background,
        Border border);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace suujimikke
