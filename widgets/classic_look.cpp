#include "widgets/classic_look.h"

#include "widgets/classic_control.h"
#include "widgets/classic_style.h"
#include "widgets/fonts.h"

#include <QWidget>

namespace suujimikke {

QPalette classicPalette()
{
    const QColor face(0xC0, 0xC0, 0xC0);
    const QColor black(0x00, 0x00, 0x00);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor light(0xDF, 0xDF, 0xDF);
    const QColor shadow(0x80, 0x80, 0x80);
    const QColor greyText(0x80, 0x80, 0x80);

    QPalette palette;
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::WindowText, disabled ? greyText : black);
        palette.setColor(group, QPalette::ButtonText, disabled ? greyText : black);
        palette.setColor(group, QPalette::Text, disabled ? greyText : black);
        palette.setColor(group, QPalette::BrightText, white);
        palette.setColor(group, QPalette::Base, disabled ? face : white);
        palette.setColor(group, QPalette::AlternateBase, light);
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, light);
        palette.setColor(group, QPalette::Mid, QColor(0xA0, 0xA0, 0xA0));
        palette.setColor(group, QPalette::Dark, shadow);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0x80));
        palette.setColor(group, QPalette::HighlightedText, white);
        palette.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xFF));
        palette.setColor(group, QPalette::LinkVisited, QColor(0x80, 0x00, 0x80));
        palette.setColor(group, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
        palette.setColor(group, QPalette::ToolTipText, black);
        palette.setColor(group, QPalette::PlaceholderText, greyText);
        palette.setColor(group, QPalette::NoRole, face);
    }
    // Every role counts as set, so nothing is ever filled in from the application's.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    return palette;
}

void adoptClassicLook(QWidget& window, const QPalette& palette)
{
    window.setPalette(palette);
    window.setFont(defaultFont());
    // A widget's style is not passed on to its children, so each control that the
    // style draws or measures gets it. Picture boxes, frames, lines and the plain
    // panels draw themselves and are left out: setting a style costs each widget a
    // polish, and the main window has over a hundred of them (about 3 ms at start).
    auto* style = new ClassicStyle;
    style->setParent(&window);
    window.setStyle(style);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const bool plainPanel = control->metaObject() == &QWidget::staticMetaObject;
        if (!plainPanel && !drawsItself(*control))
            control->setStyle(style);
    }
}

} // namespace suujimikke
