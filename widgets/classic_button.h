// A push button drawn the classic way: a flat face of one colour inside a raised
// 3-D edge, sunken while it is held down or, if it is checkable, while it is checked,
// and a focus mark inside the face while it has the focus. Enter presses it as Space
// does, and it looks the same while its window is disabled. The face is the
// palette's button colour; the edge takes its shades from the same palette.
#pragma once

#include "widgets/units.h"

#include <QPushButton>

namespace suujimikke {

class ClassicButton : public QPushButton
{
    Q_OBJECT
public:
    ClassicButton(QWidget* parent, const QString& name, const QString& caption, const TwipsRect& place,
        const QColor& face);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace suujimikke
