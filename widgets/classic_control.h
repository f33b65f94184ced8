// What every classic control of our windows shares: a place given in twips inside
// its parent's border, a fixed background colour, and no tool tip borrowed from
// its parent.
#pragma once

#include "widgets/units.h"

#include <QRect>

class QColor;
class QEvent;
class QWidget;

namespace suujimikke {

// Places are given inside the parent's border; Qt's are from its outer corner.
QRect placeInParent(const QWidget* parent, const TwipsRect& place);
QRect placeInParent(const QWidget* parent, const QRect& pixels);

// Fills the widget's own background with a fixed colour.
void setBackground(QWidget& widget, const QColor& colour);

// Qt hands a tool-tip request on to the parent when a widget has no tip of its own;
// a classic control instead shows nothing. True when the event was taken.
bool swallowsToolTip(QWidget& widget, QEvent* event);

// A control that paints itself whole (a picture box, a frame, a line) needs no
// style: the classic look leaves it on the application's and saves it a polish.
void markDrawsItself(QWidget& widget);
bool drawsItself(const QWidget& widget);

} // namespace suujimikke
