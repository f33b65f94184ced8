// Draws every picture the program ships and writes the committed files: the
// built-in pictures (GIF, ICO, CUR, and the PNG and SVG theme icons) into the assets
// directory and the 33 result pictures, each at natural and double size, into the
// data directory.
//
// Usage: suujimikke_picture_generator <assets-dir> <data-dir>
// Run it through the `pictures` build target on the offscreen platform. The
// output depends on nothing but this file, the size of the screen's deck
// (core/deduction.h), the fonts and giflib, so running it twice gives the same bytes.

#include "core/deduction.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const QRgb Red = qRgb(0xFF, 0x00, 0x00);
const QRgb Green = qRgb(0x00, 0xFF, 0x00);
const std::array<QRgb, 3> OrangeTones
    = { qRgb(0xFF, 0x60, 0x00), qRgb(0xFF, 0x80, 0x00), qRgb(0xFF, 0xA0, 0x00) };
const QRgb EmblemRed = qRgb(0xFE, 0x00, 0x00);
const QRgb EmblemGreen = qRgb(0x00, 0xFE, 0x00);
const QRgb Olive = qRgb(0x80, 0x80, 0x00);
const QRgb Grey = qRgb(0xC0, 0xC0, 0xC0);

const QString ProductName = QStringLiteral("すうじみっけ");
const QString FigureFontFile
    = QStringLiteral("/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf");
const QString KanaFontFile = QStringLiteral("/usr/share/fonts/truetype/aoyagi-kouzan-t/AoyagiKouzanT.ttf");

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "suujimikke_picture_generator: %s\n", qPrintable(message));
    std::exit(1);
}

// ---------------------------------------------------------------------------
// Shapes and coverage

QFont loadedFont(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        fail(QStringLiteral("cannot load the font %1").arg(file));
    QFont font(families.first());
    // Outlines are taken at a large size and scaled down; hinting would bend
    // them towards a grid that is not the picture's.
    font.setPixelSize(200);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPainterPath textPath(const QFont& font, const QString& text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// How much of each pixel the shape covers, 0 (field) to 255 (lettering).
class Coverage
{
public:
    Coverage(const QPainterPath& shape, QSize size, qreal emboldening) : m_image(size, QImage::Format_RGB32)
    {
        m_image.fill(Qt::black);
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        // A round pen around the outline thickens thin brush strokes evenly and
        // keeps the stroke ends round.
        if (emboldening > 0)
            painter.setPen(QPen(Qt::white, emboldening, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else
            painter.setPen(Qt::NoPen);
        painter.drawPath(shape);
    }

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    int at(int x, int y) const { return qRed(m_image.pixel(x, y)); }

private:
    QImage m_image;
};

// Inclusive bounds of the pixels `isInk` accepts; invalid when there are none.
QRect inkBounds(const Coverage& coverage, const std::function<bool(int)>& isInk)
{
    int left = coverage.width(), top = coverage.height(), right = -1, bottom = -1;
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x) {
            if (!isInk(coverage.at(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QPainterPath mappedOnto(const QPainterPath& shape, const QRectF& target)
{
    const QRectF from = shape.boundingRect();
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / from.width(), target.height() / from.height());
    transform.translate(-from.left(), -from.top());
    return transform.map(shape);
}

// Places the shape so that its ink lands exactly on `box` (inclusive pixel
// bounds). Outline bounds do not say which edge pixels the rasteriser will
// count as ink, so each edge is nudged by what the last rendering produced,
// with a smaller step whenever it overshoots.
QPainterPath fittedShape(const QPainterPath& shape, QRect box, QSize size, qreal emboldening,
    const std::function<bool(int)>& isInk)
{
    std::array<qreal, 4> edges = { box.left() + emboldening / 2, box.top() + emboldening / 2,
        box.right() + 1 - emboldening / 2, box.bottom() + 1 - emboldening / 2 };
    std::array<qreal, 4> steps = { 0.5, 0.5, 0.5, 0.5 };
    std::array<int, 4> lastErrors = { 0, 0, 0, 0 };
    const std::array<int, 4> wanted = { box.left(), box.top(), box.right(), box.bottom() };
    for (int round = 0; round < 80; ++round) {
        const QPainterPath placed
            = mappedOnto(shape, QRectF(QPointF(edges[0], edges[1]), QPointF(edges[2], edges[3])));
        const QRect ink = inkBounds(Coverage(placed, size, emboldening), isInk);
        const std::array<int, 4> got = { ink.left(), ink.top(), ink.right(), ink.bottom() };
        bool exact = true;
        for (int i = 0; i < 4; ++i) {
            const int error = wanted[i] - got[i];
            if (error != 0)
                exact = false;
            if (error * lastErrors[i] < 0)
                steps[i] /= 2;
            edges[i] += error * steps[i];
            if (error != 0)
                lastErrors[i] = error;
        }
        if (exact)
            return placed;
    }
    fail(QStringLiteral("cannot place a shape on the box %1,%2 to %3,%4")
            .arg(box.left())
            .arg(box.top())
            .arg(box.right())
            .arg(box.bottom()));
}

QRect scaledBox(QRect box, int scale)
{
    return QRect(QPoint(box.left() * scale, box.top() * scale),
        QPoint(box.right() * scale + scale - 1, box.bottom() * scale + scale - 1));
}

QRectF scaledRect(const QRectF& rect, int scale)
{
    return QRectF(rect.topLeft() * scale, rect.size() * scale);
}

// The tone j/9 of the way from `from` to `to`, each channel rounded down.
QRgb ninthTone(QRgb from, QRgb to, int j)
{
    const auto channel = [j](int a, int b) { return (a * (9 - j) + b * j) / 9; };
    return qRgb(
        channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// Soft edges in exactly eight tones: coverage is rounded to ninths.
int ninths(int coverage)
{
    return (coverage * 9 + 127) / 255;
}

QImage toned(const Coverage& coverage, QRgb ink, QRgb field)
{
    QImage image(coverage.width(), coverage.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, ninthTone(field, ink, ninths(coverage.at(x, y))));
    return image;
}

std::vector<QRgb> tonePalette(QRgb ink, QRgb field)
{
    std::vector<QRgb> palette;
    for (int j = 0; j <= 9; ++j)
        palette.push_back(ninthTone(field, ink, j));
    return palette;
}

// ---------------------------------------------------------------------------
// The pictures

// Number pictures: hard green figures on red; some numbers carry an orange
// fringe along every edge, the other even numbers are hard-edged.
bool hasFringe(int number)
{
    return number == 1 || number == 2 || number % 2 == 1;
}

// The even numbers whose pictures keep one stray orange pixel.
bool hasStrayOrangePixel(int number)
{
    return number == 26 || number == 30;
}

const qreal FigureEmboldening = 3.6;

QImage numberPicture(const QFont& font, int number, int scale)
{
    const QSize size(100 * scale, 100 * scale);
    const QPainterPath shape = textPath(font, QString::number(number));
    // Figures stand on rows 23 to 75; their width follows the script's own
    // proportions, kept within what a cell reads well at.
    const QRectF natural = shape.boundingRect();
    const int height = 53;
    int width = qRound(natural.width() * height / natural.height());
    width = number < 10 ? std::clamp(width, 30, 39) : std::clamp(width, 62, 74);
    const int left = (100 - width) / 2;
    const QRect box = scaledBox(QRect(left, 23, width, height), scale);
    const auto isGreen = [](int c) { return c >= 128; };
    const qreal emboldening = FigureEmboldening * scale;
    const Coverage coverage(fittedShape(shape, box, size, emboldening, isGreen), size, emboldening);

    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, isGreen(coverage.at(x, y)) ? Green : Red);

    const auto touchesGreen = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (image.rect().contains(p) && image.pixel(p) == Green)
                    return true;
            }
        return false;
    };
    if (hasFringe(number)) {
        // The fringe is the red pixels next to the figures, warmer the more
        // of the figure they would have held.
        QImage fringed = image;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                if (image.pixel(x, y) != Red || !touchesGreen(x, y))
                    continue;
                const int c = coverage.at(x, y);
                fringed.setPixel(x, y, OrangeTones[c >= 64 ? 2 : c >= 24 ? 1 : 0]);
            }
        return fringed;
    }
    if (hasStrayOrangePixel(number)) {
        // The edge pixel that came closest to being green.
        QPoint stray(-1, -1);
        int best = -1;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (image.pixel(x, y) == Red && touchesGreen(x, y) && coverage.at(x, y) > best) {
                    best = coverage.at(x, y);
                    stray = QPoint(x, y);
                }
        image.setPixel(stray, OrangeTones[1]);
    }
    return image;
}

std::vector<QRgb> numberPalette()
{
    return { Red, Green, OrangeTones[0], OrangeTones[1], OrangeTones[2] };
}

// Kana set in cells: each glyph centred on its column and resting on the
// baseline of its line. The brush glyphs are narrow and their advances wide,
// so spacing them by their own advances leaves gaping holes.
QPainterPath setInCells(
    const QFont& font, const QString& text, int perLine, qreal columnPitch, qreal linePitch)
{
    QPainterPath lettering;
    for (int i = 0; i < text.size(); ++i) {
        QPainterPath glyph = textPath(font, text.mid(i, 1));
        glyph.translate(
            (i % perLine) * columnPitch - glyph.boundingRect().center().x(), (i / perLine) * linePitch);
        lettering.addPath(glyph);
    }
    return lettering;
}

const qreal KanaEmboldening = 4.5;
const qreal StartingColumnPitch = 150;
const qreal StartingLinePitch = 185;

QImage startingPicture(const QFont& kana, int scale)
{
    const QSize size(124 * scale, 124 * scale);
    const QRect box = scaledBox(QRect(QPoint(21, 3), QPoint(97, 116)), scale);
    const auto isInk = [](int c) { return ninths(c) > 0; };
    const qreal emboldening = KanaEmboldening * scale;
    const QPainterPath placed
        = fittedShape(setInCells(kana, ProductName, 2, StartingColumnPitch, StartingLinePitch), box, size,
            emboldening, isInk);
    return toned(Coverage(placed, size, emboldening), Green, Red);
}

QImage emblem(int scale, QRgb field, QRgb square)
{
    QImage image(32 * scale, 32 * scale, QImage::Format_RGB32);
    image.fill(field);
    for (int row : { 3, 13, 23 })
        for (int column : { 3, 13, 23 })
            for (int y = 0; y < 6 * scale; ++y)
                for (int x = 0; x < 6 * scale; ++x)
                    image.setPixel(column * scale + x, row * scale + y, square);
    return image;
}

// The emblem's pattern at any size for the desktop theme: a pixel is green when
// its centre falls on a square of the 32-pixel design.
QImage themeIcon(int size)
{
    const auto onSquare = [size](int i) {
        const qreal u = (i + 0.5) * 32 / size;
        return (u >= 3 && u < 9) || (u >= 13 && u < 19) || (u >= 23 && u < 29);
    };
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, onSquare(x) && onSquare(y) ? Green : Red);
    return image;
}

// The same pattern as a scalable icon: the field and the nine squares on the
// 32-unit grid of the design, nothing else, so it draws the same at any size.
QByteArray themeIconSvg()
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
                     "viewBox=\"0 0 32 32\">\n"
                     "  <rect width=\"32\" height=\"32\" fill=\"#ff0000\"/>\n";
    for (int row : { 3, 13, 23 })
        for (int column : { 3, 13, 23 })
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"6\" height=\"6\" fill=\"#00ff00\"/>\n")
                       .arg(column)
                       .arg(row)
                       .toLatin1();
    return svg + "</svg>\n";
}

const qreal BannerLean = -0.25;
const qreal BannerColumnPitch = 180;

QImage nameBanner(const QFont& kana, int scale)
{
    const QSize size(188 * scale, 37 * scale);
    // The lettering keeps clear of the 3 right columns and 4 bottom rows that
    // the about window cuts off.
    const QRect box = scaledBox(QRect(QPoint(7, 7), QPoint(178, 32)), scale);
    const auto isInk = [](int c) { return ninths(c) > 0; };
    const qreal emboldening = 2.0 * scale;
    const QPainterPath leaning
        = QTransform().shear(BannerLean, 0).map(setInCells(kana, ProductName, 6, BannerColumnPitch, 0));
    const QPainterPath placed = fittedShape(leaning, box, size, emboldening, isInk);
    return toned(Coverage(placed, size, emboldening), Olive, Grey);
}

// A result picture: the found number in the manner of the starting picture.
QImage resultNumber(const QFont& figures, int number, int scale)
{
    const QSize size(124 * scale, 124 * scale);
    const QPainterPath shape = textPath(figures, QString::number(number));
    const QRectF natural = shape.boundingRect();
    const qreal height = 84;
    const qreal width = std::min(natural.width() * height / natural.height(), 102.0);
    const qreal emboldening = 6;
    const QRectF target((124 - width) / 2 + emboldening / 2, (124 - height) / 2 + emboldening / 2,
        width - emboldening, height - emboldening);
    return toned(
        Coverage(mappedOnto(shape, scaledRect(target, scale)), size, emboldening * scale), Green, Red);
}

// The error picture: a large question mark over "こたえを" / "みなおして" (check
// your answers), which is true both of answers left out and of "ない" on every
// card, since every number from 1 to 31 stands on some card.
QImage errorPicture(const QFont& figures, const QFont& kana, int scale)
{
    const QSize size(124 * scale, 124 * scale);
    const QPainterPath mark
        = mappedOnto(textPath(figures, QStringLiteral("?")), scaledRect(QRectF(47, 4, 30, 54), scale));
    QPainterPath words = mappedOnto(
        setInCells(kana, QStringLiteral("こたえを"), 4, 180, 0), scaledRect(QRectF(18, 64, 88, 24), scale));
    words.addPath(mappedOnto(setInCells(kana, QStringLiteral("みなおして"), 5, 180, 0),
        scaledRect(QRectF(6, 94, 112, 24), scale)));
    const Coverage markCoverage(mark, size, 3.5 * scale);
    const Coverage wordCoverage(words, size, 2.2 * scale);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int c = std::max(markCoverage.at(x, y), wordCoverage.at(x, y));
            image.setPixel(x, y, ninthTone(Red, Green, ninths(c)));
        }
    return image;
}

// ---------------------------------------------------------------------------
// File formats

// GIF89a, one frame, a global palette, no transparency, no interlacing and no
// extension blocks. Every pixel must be a palette colour: a stray colour means
// a drawing fault, and the generator stops rather than approximate it.
QByteArray gifBytes(const QImage& image, const std::vector<QRgb>& colours)
{
    int paletteSize = 2;
    while (paletteSize < int(colours.size()))
        paletteSize *= 2;
    ColorMapObject* palette = GifMakeMapObject(paletteSize, nullptr);
    for (int i = 0; i < paletteSize; ++i) {
        const QRgb c = i < int(colours.size()) ? colours[i] : qRgb(0, 0, 0);
        palette->Colors[i] = { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) };
    }

    QByteArray bytes;
    const auto append = [](GifFileType* gif, const GifByteType* data, int length) {
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
        return length;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, append, &error);
    if (!gif)
        fail(QStringLiteral("giflib cannot open an encoder (%1)").arg(error));
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, palette) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(image.width());
    for (int y = 0; ok && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const auto at = std::find(colours.begin(), colours.end(), image.pixel(x, y) | 0xFF000000);
            if (at == colours.end())
                fail(QStringLiteral("colour %1 at %2,%3 is not in the palette")
                        .arg(image.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                        .arg(x)
                        .arg(y));
            line[x] = GifPixelType(at - colours.begin());
        }
        ok = EGifPutLine(gif, line.data(), image.width()) == GIF_OK;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        fail(QStringLiteral("giflib cannot encode a picture (%1)").arg(error));
    GifFreeMapObject(palette);
    return bytes;
}

void put16(QByteArray& bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray& bytes, quint32 value)
{
    put16(bytes, int(value & 0xFFFF));
    put16(bytes, int(value >> 16));
}

// The BITMAPINFOHEADER of an icon or cursor image: its height counts the
// colour rows and the mask rows together.
void putDibHeader(QByteArray& bytes, int size, int bitsPerPixel, int colours, int imageBytes)
{
    put32(bytes, 40);
    put32(bytes, quint32(size));
    put32(bytes, quint32(size * 2));
    put16(bytes, 1);
    put16(bytes, bitsPerPixel);
    put32(bytes, 0);
    put32(bytes, quint32(imageBytes));
    put32(bytes, 0);
    put32(bytes, 0);
    put32(bytes, quint32(colours));
    put32(bytes, 0);
}

// The file header and the one directory entry of an ICO (type 1) or CUR
// (type 2); a cursor keeps its hotspot where an icon keeps planes and depth.
QByteArray iconDirectory(int type, int size, int colourCount, int field4, int field6, int imageBytes)
{
    QByteArray bytes;
    put16(bytes, 0);
    put16(bytes, type);
    put16(bytes, 1);
    bytes.append(char(size));
    bytes.append(char(size));
    bytes.append(char(colourCount));
    bytes.append(char(0));
    put16(bytes, field4);
    put16(bytes, field6);
    put32(bytes, quint32(imageBytes));
    put32(bytes, 22);
    return bytes;
}

// One 32 x 32 image at 8 bits a pixel with an all-clear mask: every pixel opaque.
QByteArray icoBytes(const QImage& image, const std::vector<QRgb>& colours)
{
    const int size = 32;
    const int colourBytes = size * size;
    const int maskBytes = size * 4;
    const int imageBytes = 40 + 256 * 4 + colourBytes + maskBytes;
    QByteArray bytes = iconDirectory(1, size, 0, 1, 8, imageBytes);
    putDibHeader(bytes, size, 8, 256, colourBytes + maskBytes);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < int(colours.size()) ? colours[i] : qRgb(0, 0, 0);
        bytes.append(char(qBlue(c)));
        bytes.append(char(qGreen(c)));
        bytes.append(char(qRed(c)));
        bytes.append(char(0));
    }
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const auto at = std::find(colours.begin(), colours.end(), image.pixel(x, y) | 0xFF000000);
            if (at == colours.end())
                fail(QStringLiteral("the icon holds a colour outside its palette"));
            bytes.append(char(at - colours.begin()));
        }
    bytes.append(QByteArray(maskBytes, '\0'));
    return bytes;
}

// The link cursor, a hand pointing up with its fingertip on the hotspot.
// 'B' black outline, 'W' white fill, '.' transparent; rows 9 to 26.
// clang-format off
const char* const Hand[] = {
    //   0         1         2         3
    //   01234567890123456789012345678901
        ".............BB.................", //  9 fingertip
        "............BWWB................", // 10 index finger
        "............BWWB................", // 11
        "............BWWB................", // 12
        "............BWWB................", // 13
        "............BWWBBB.BB.BB........", // 14 folded fingers
        "............BWWBWWBWWBWWB.......", // 15
        "........BB..BWWBWWBWWBWWB.......", // 16 thumb
        ".......BWWB.BWWBWWBWWBWWB.......", // 17
        ".......BWWWBBWWBWWBWWBWWB.......", // 18
        "........BWWWBWWWWWWWWWWWB.......", // 19 palm
        ".........BWWWWWWWWWWWWWWB.......", // 20
        ".........BWWWWWWWWWWWWWB........", // 21
        "..........BWWWWWWWWWWWB.........", // 22
        "..........BWWWWWWWWWWWB.........", // 23
        "..........BBBBBBBBBBBBB.........", // 24 cuff
        "..........BBBBBBBBBBBBB.........", // 25
        "..........BBBBBBBBBBBBB.........", // 26
};
// clang-format on
const int HandFirstRow = 9;
const int HotspotX = 13;
const int HotspotY = 9;

char handPixel(int x, int y)
{
    const int row = y - HandFirstRow;
    if (row < 0 || row >= int(std::size(Hand)))
        return '.';
    return Hand[row][x];
}

// 32 x 32 at one bit a pixel with a mask. A set mask bit leaves the screen as it
// is (transparent); a clear one shows the colour bit, 0 black and 1 white. No
// pixel has both set, which would invert the screen.
QByteArray curBytes()
{
    const int size = 32;
    const int rowBytes = size / 8;
    const int imageBytes = 40 + 2 * 4 + 2 * size * rowBytes;
    QByteArray bytes = iconDirectory(2, size, 2, HotspotX, HotspotY, imageBytes);
    putDibHeader(bytes, size, 1, 2, 2 * size * rowBytes);
    put32(bytes, 0x00000000);
    put32(bytes, 0x00FFFFFF);
    const auto plane = [&](char wanted) {
        for (int y = size - 1; y >= 0; --y)
            for (int byte = 0; byte < rowBytes; ++byte) {
                int bits = 0;
                for (int bit = 0; bit < 8; ++bit)
                    if (handPixel(byte * 8 + bit, y) == wanted)
                        bits |= 0x80 >> bit;
                bytes.append(char(bits));
            }
    };
    plane('W');
    plane('.');
    return bytes;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        fail(QStringLiteral("cannot encode a PNG"));
    return bytes;
}

void writeFile(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail(QStringLiteral("cannot write %1").arg(file.fileName()));
}

QDir madeDir(const QString& path)
{
    if (!QDir().mkpath(path))
        fail(QStringLiteral("cannot create %1").arg(path));
    return QDir(path);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: suujimikke_picture_generator <assets-dir> <data-dir>\n");
        return 2;
    }
    const QDir assets = madeDir(args[1]);
    const QDir icons = madeDir(assets.filePath(QStringLiteral("icons")));
    const QDir data = madeDir(args[2]);

    const QFont figures = loadedFont(FigureFontFile);
    const QFont kana = loadedFont(KanaFontFile);
    const std::vector<QRgb> greenOnRed = tonePalette(Green, Red);

    for (int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        for (int number = 1; number <= suujimikke::kLargestNumber; ++number)
            writeFile(assets, QStringLiteral("number-%1%2.gif").arg(number).arg(suffix),
                gifBytes(numberPicture(figures, number, scale), numberPalette()));
        const QByteArray starting = gifBytes(startingPicture(kana, scale), greenOnRed);
        writeFile(assets, QStringLiteral("starting%1.gif").arg(suffix), starting);
        writeFile(data, QStringLiteral("number-d-100%1.gif").arg(suffix), starting);
        writeFile(assets, QStringLiteral("emblem%1.gif").arg(suffix),
            gifBytes(emblem(scale, EmblemRed, EmblemGreen), { EmblemRed, EmblemGreen }));
        writeFile(assets, QStringLiteral("name-banner%1.gif").arg(suffix),
            gifBytes(nameBanner(kana, scale), tonePalette(Olive, Grey)));
        for (int number = 1; number <= suujimikke::kLargestNumber; ++number)
            writeFile(data, QStringLiteral("number-d-%1%2.gif").arg(number).arg(suffix),
                gifBytes(resultNumber(figures, number, scale), greenOnRed));
        writeFile(data, QStringLiteral("number-d-101%1.gif").arg(suffix),
            gifBytes(errorPicture(figures, kana, scale), greenOnRed));
    }
    writeFile(assets, QStringLiteral("window-icon.ico"), icoBytes(emblem(1, Red, Green), { Red, Green }));
    writeFile(assets, QStringLiteral("link-cursor.cur"), curBytes());
    for (int size : { 16, 32, 48, 64, 128, 256 })
        writeFile(icons, QStringLiteral("%1.png").arg(size), pngBytes(themeIcon(size)));
    writeFile(icons, QStringLiteral("scalable.svg"), themeIconSvg());
    return 0;
}
