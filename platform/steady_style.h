// A style that draws its widgets as enabled even while their window is disabled.
// The main window takes no input while the about window is open, yet keeps its
// look: its tabs and menu do not grey out. (Its buttons draw themselves.)
#pragma once

#include <QProxyStyle>

namespace suujimikke {

class SteadyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Draws with the application's style, whichever that is.
    SteadyStyle() = default;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
        const QString& text, QPalette::ColorRole textRole) const override;
};

} // namespace suujimikke
