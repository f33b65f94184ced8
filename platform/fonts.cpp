#include "platform/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#include <cmath>

namespace suujimikke {

namespace {

// Registers the built-in brush face once, from the program's own resources, and
// gives its family; empty if it cannot be had.
QString builtInBrushFamily()
{
    static const QString family = [] {
        QFile file(QStringLiteral(":/fonts/brush-subset.ttf"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

} // namespace

int pointsToPixels(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

QFont brushFont(double points, bool italic)
{
    const QString builtIn = builtInBrushFamily();
    QFont font;
    if (!builtIn.isEmpty()) {
        font.setFamily(builtIn);
        // The face holds every character of the captions, so asking fontconfig
        // for fallback faces would only cost start-up time.
        font.setStyleStrategy(QFont::NoFontMerging);
    } else {
        font.setFamilies({ QStringLiteral("KouzanBrushFont"), QStringLiteral("AoyagiKouzanFontT"),
            QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") });
    }
    font.setPixelSize(pointsToPixels(points));
    font.setItalic(italic);
    // The brush face has one weight, a light hand at these sizes; asking for bold
    // has the font engine thicken every stroke, which gives the heavy brush look
    // and keeps "ない" legible at 27 pixels.
    font.setWeight(QFont::Bold);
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
