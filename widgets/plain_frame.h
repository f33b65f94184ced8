// A borderless frame: a rectangle of its background colour that groups its children.
// Shows no tool tip of its own or of its parent.
#pragma once

#include "widgets/units.h"

#include <QWidget>

namespace suujimikke {

class PlainFrame : public QWidget
{
    Q_OBJECT
public:
    PlainFrame(QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background);

protected:
    bool event(QEvent* event) override;
};

} // namespace suujimikke
