/*
 * Helpers shared by the classic controls: placing a rectangle inside a parent's border, filling a
 * fixed background, tagging self-painting controls with a dynamic property, and taking tool-tip
 * events that would otherwise reach the parent.
 */
#include "widgets/classic_control.h"

#include <QEvent>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace suujimikke {

void setBackground(QWidget& widget, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QRect placeInParent(const QWidget* parent, const QRect& pixels)
{
    // Without a parent the rectangle stands; otherwise it shifts by the contents rectangle's
    // corner, so with that at (2,2), (10,10) becomes (12,12).
    return parent ? pixels.translated(parent->contentsRect().topLeft()) : pixels;
}

QRect placeInParent(const QWidget* parent, const TwipsRect& place)
{
    return placeInParent(parent, toPixels(place));
}

namespace {
constexpr char kDrawsItself[] = "suujimikke_drawsItself";
}

void markDrawsItself(QWidget& widget)
{
    widget.setProperty(kDrawsItself, true);
}

bool drawsItself(const QWidget& widget)
{
    return widget.property(kDrawsItself).toBool();
}

bool swallowsToolTip(QWidget& widget, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !widget.toolTip().isEmpty())
        return false;
    QToolTip::hideText();
    event->accept();
    return true;
}

} // namespace suujimikke
