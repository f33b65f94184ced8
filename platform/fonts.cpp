#include "platform/fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace suujimikke {

int pointsToPixels(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

QFont brushFont(double points, bool italic)
{
    static const QStringList families { QStringLiteral("AoyagiKouzanFontT"),
        QStringLiteral("KouzanBrushFont"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") };
    // With one of these faces installed every caption is drawn from it alone, and
    // asking fontconfig for fallback faces would only cost start-up time. Without
    // them, any installed font that has the characters fills in.
    static const bool ownFaceInstalled = std::any_of(families.begin(), families.end(),
        [](const QString& family) { return QFontDatabase::hasFamily(family); });

    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pointsToPixels(points));
    font.setItalic(italic);
    font.setWeight(QFont::Normal);
    if (ownFaceInstalled)
        font.setStyleStrategy(QFont::NoFontMerging);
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
