#include "platform/fonts.h"

#include <QStringList>

#include <cmath>

namespace suujimikke {

int pointsToPixels(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

QFont brushFont(double points, bool italic)
{
    QFont font;
    font.setFamilies({ QStringLiteral("AoyagiKouzanFontT"), QStringLiteral("KouzanBrushFont"),
        QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") });
    font.setPixelSize(pointsToPixels(points));
    font.setItalic(italic);
    font.setWeight(QFont::Normal);
    return font;
}

QFont linkFont(double points)
{
    QFont font;
    font.setFamilies({ QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
        QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic") });
    font.setPixelSize(pointsToPixels(points));
    font.setWeight(QFont::Normal);
    font.setUnderline(true);
    return font;
}

} // namespace suujimikke
