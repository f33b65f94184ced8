// Plain Qt widgets shaped as the classic controls that our windows are built from:
// picture boxes, borderless frames, one-pixel lines and push buttons with a coloured
// face. Places and sizes are taken in twips; none of them moves or restyles itself
// afterwards.
#pragma once

#include "platform/units.h"

#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

namespace suujimikke {

// Places are given inside the parent's border; Qt's are from its outer corner.
QRect placeInParent(const QWidget* parent, const TwipsRect& place);
QRect placeInParent(const QWidget* parent, const QRect& pixels);

// Fills the widget's own background with a fixed colour.
void setBackground(QWidget& widget, const QColor& colour);

// A picture box: shows its picture unscaled from the top-left corner of its inner
// area, cut off where it reaches past the box. A sunken box has the standard
// two-pixel inset border. Without a tool tip of its own it shows none, rather than
// its parent's, and it shows its picture unchanged while its window is disabled.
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

// A borderless frame: a rectangle of its background colour that groups its children.
// Shows no tool tip of its own or of its parent.
class PlainFrame : public QWidget
{
    Q_OBJECT
public:
    PlainFrame(QWidget* parent, const QString& name, const TwipsRect& place, const QColor& background);

protected:
    bool event(QEvent* event) override;
};

// The classic focus mark: a dotted rectangle, one pixel wide, every other pixel set,
// drawn along the inside of `rect`.
void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& colour);

// A push button drawn the classic way: a flat face of one colour inside a raised
// 3-D edge, sunken while it is held down or, if it is checkable, while it is checked,
// and a focus mark inside the face while it has the focus. Enter presses it as Space
// does, and it looks the same while its window is disabled. The face is the
// palette's button colour; the edge takes the desktop's system colours from it.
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

// A solid line one pixel wide, horizontal or vertical, drawn from one point to another
// (both in twips); the parent cuts it off at its edge.
class Line : public QWidget
{
    Q_OBJECT
public:
    Line(QWidget* parent, const QString& name, QPoint from, QPoint to, const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour;
};

} // namespace suujimikke
