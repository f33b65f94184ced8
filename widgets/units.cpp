/*
 * Turns a layout colour into a QColor: plain values by their bytes, system ones from the classic
 * palette, which is built once on first need.
 */
#include "widgets/units.h"

#include "widgets/classic_look.h"

namespace suujimikke {

QColor toQColor(LayoutColour colour)
{
    if ((colour & 0x80000000u) == 0) {
        // 0x00336699 gives red 0x99, green 0x66, blue 0x33.
        return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    }
    static const QPalette palette = classicPalette();
    switch (colour & 0xFF) {
    case 8:
        return palette.color(QPalette::WindowText);
    case 15:
        return palette.color(QPalette::Button);
    case 16:
        return palette.color(QPalette::Dark);
    case 20:
        return palette.color(QPalette::Light);
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace suujimikke
