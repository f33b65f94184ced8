#include "widgets/fonts.h"

#include "startup/out_of_memory.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>

#include <cmath>
#include <new>
#include <utility>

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

// A font of our own from scratch: QFont() would start from the application's
// font, and whatever is left unset on a widget's font is taken from its parent's.
QFont fixedFont(const QStringList& families, double points, QFont::Weight weight, bool italic)
{
    QFont font(families.value(0));
    font.setFamilies(families);
    font.setPixelSize(pointsToPixels(points));
    font.setWeight(weight);
    font.setItalic(italic);
    font.setStyleHint(QFont::AnyStyle);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

const QStringList& gothicFamilies()
{
    static const QStringList families = [] {
        QStringList preferred { QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic") };
        for (const QString& family : std::as_const(preferred)) {
            if (QFontDatabase::hasFamily(family))
                return preferred;
        }
        // None of them: the program's font list then holds the one Japanese face
        // that stands in for them, whatever its name.
        const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
        if (!japanese.isEmpty())
            preferred << japanese.first();
        return preferred;
    }();
    return families;
}

constexpr double kDefaultPoints = 9;

} // namespace

int pointsToPixels(double points)
{
    return int(std::lround(points * 96.0 / 72.0));
}

QFont brushFont(double points, bool italic)
{
    const QString builtIn = builtInBrushFamily();
    // The brush face has one weight, a light hand at these sizes; asking for bold
    // has the font engine thicken every stroke, which gives the heavy brush look
    // and keeps "ない" legible at 27 pixels.
    if (builtIn.isEmpty()) {
        return fixedFont({ QStringLiteral("KouzanBrushFont"), QStringLiteral("AoyagiKouzanFontT"),
                             QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP") },
            points, QFont::Bold, italic);
    }
    QFont font = fixedFont({ builtIn }, points, QFont::Bold, italic);
    // The face holds every character of the captions, so asking fontconfig for
    // fallback faces would only cost start-up time.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont linkFont(double points)
{
    QFont font = fixedFont(gothicFamilies(), points, QFont::Normal, false);
    font.setUnderline(true);
    return font;
}

QFont gothicFont(double points)
{
    return fixedFont(gothicFamilies(), points, QFont::Normal, false);
}

QFont defaultFont()
{
    return fixedFont(gothicFamilies(), kDefaultPoints, QFont::Normal, false);
}

namespace {

bool gothicDrawsTheSample()
{
    // The family asked of the database, not of the face: Qt names none for the
    // box it draws in place of a face it could not find.
    const QFont font = gothicFont(12);
    if (!QFontDatabase::writingSystems(QFontInfo(font).family()).contains(QFontDatabase::Japanese))
        return false;
    const QRawFont gothic = QRawFont::fromFont(font, QFontDatabase::Japanese);
    if (!gothic.isValid())
        return false;
    // Kana of both kinds and kanji from each of the program's texts, the help
    // window's, the cards' and the performer's page's: a face whose glyphs cannot
    // be read (a file cut short) draws none of them.
    static const QString sample = QStringLiteral("あそびかたとんカードを印刷探索終了壱弐参数答覚表裏〜（）");
    const QList<quint32> glyphs = gothic.glyphIndexesForString(sample);
    if (glyphs.size() != sample.size())
        return false;
    for (const quint32 glyph : glyphs) {
        if (glyph == 0 || gothic.pathForGlyph(glyph).isEmpty())
            return false;
    }
    // The captions' brush face too, made now rather than at the first card.
    static_cast<void>(QRawFont::fromFont(brushFont(12, false)));
    return true;
}

} // namespace

bool gothicWritesJapanese()
{
    if (gothicDrawsTheSample())
        return true;
    // Qt says no more than that the face could not be read: where there is no
    // room to read one, memory ran out, which ends the program.
    if (!roomFor(kRoomToReadAFace))
        throw std::bad_alloc();
    return false;
}

} // namespace suujimikke
