// Our layout tables give places and sizes in twips and colours as 0x00BBGGRR
// values; these are the only conversions to Qt's pixels and colours.
#pragma once

#include <QColor>
#include <QRect>

#include <cstdint>

namespace suujimikke {

inline constexpr int kTwipsPerPixel = 15;

// Rounds half away from zero, so 7125 twips are 475 pixels and 1935 are 129.
constexpr int px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

struct TwipsRect
{
    int left;
    int top;
    int width;
    int height;
};

inline QRect toPixels(const TwipsRect& r)
{
    return QRect(px(r.left), px(r.top), px(r.width), px(r.height));
}

// A colour of the layout tables: 0x00BBGGRR, or with the top bit set one of the
// desktop's system colours by its low byte.
using LayoutColour = std::uint32_t;

inline constexpr LayoutColour kSystemButtonFace = 0x8000000F;
inline constexpr LayoutColour kSystemButtonShadow = 0x80000010;
inline constexpr LayoutColour kSystemButtonHighlight = 0x80000014;

// System colours are those of our own classic palette, never the desktop's.
QColor toQColor(LayoutColour colour);

} // namespace suujimikke
