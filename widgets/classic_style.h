// The style that draws our windows' standard controls, whatever style the desktop
// names: Fusion, under a proxy that draws every control as enabled even while its
// window is disabled. The main window takes no input while the about window is
// open, yet keeps its look: its tabs and menu do not grey out. (Its buttons draw
// themselves.) Each window owns its instance.
#pragma once

#include <QProxyStyle>

namespace suujimikke {

class ClassicStyle : public QProxyStyle
{
    Q_OBJECT
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole) const override;
};

} // namespace suujimikke
