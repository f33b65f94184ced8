// Decodes every built-in picture and every result picture in data/ and checks
// what can be measured of their look: sizes, exact colours, where the figures
// and lettering stand, the edge treatment, the icon's and cursor's file headers.
#include "pictures/built_in_pictures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// Colours in the 0x00BBGGRR form of our layout tables.
QRgb bgr(quint32 value)
{
    // Takes the low byte as red, the next as green and the third as blue, so 0x000060FF becomes
    // qRgb(0xFF, 0x60, 0x00). The top byte is dropped and the result is always opaque.
    return qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The tests compare exact pixels after decoding to RGB32. EmblemRed and EmblemGreen sit one step
// below Red and Green, so a colour off by one step fails.
const QRgb Red = bgr(0x000000FF);
const QRgb Green = bgr(0x0000FF00);
const QList<QRgb> OrangeTones = { bgr(0x000060FF), bgr(0x000080FF), bgr(0x0000A0FF) };
const QRgb EmblemRed = bgr(0x000000FE);
const QRgb EmblemGreen = bgr(0x0000FE00);
const QRgb Olive = bgr(0x00008080);
const QRgb Grey = bgr(0x00C0C0C0);
// Each of the eight tones must appear on the starting picture and on data 100, and lettering()
// requires every one of them at its edges.
const QList<QRgb> GreenRedTones = { bgr(0x0000E21C), bgr(0x0000C638), bgr(0x0000AA55), bgr(0x00008D71),
    bgr(0x0000718D), bgr(0x000055AA), bgr(0x000038C6), bgr(0x00001CE2) };
const QList<QRgb> OliveGreyTones = { bgr(0x00158787), bgr(0x002A8E8E), bgr(0x00409595), bgr(0x00559C9C),
    bgr(0x006AA3A3), bgr(0x0080AAAA), bgr(0x0095B1B1), bgr(0x00AAB8B8) };

// Built from the SUUJIMIKKE_SOURCE_DIR macro at compile time, so the tests read data/ in the
// source tree rather than a copy beside the test binary.
QString dataDir()
{
    return QStringLiteral(SUUJIMIKKE_SOURCE_DIR "/data");
}

// A result picture's file in data/, at natural size or in its double-size drawing.
QString resultFile(int code, int scale)
{
    return dataDir() + QStringLiteral("/number-d-%1%2.gif").arg(code).arg(scale == 2 ? "@2x" : "");
}

QImage decoded(const QString& path)
{
    // RGB32 makes pixel() return opaque 0xffRRGGBB whatever palette the file uses, so comparisons
    // with the constants and between two decodings are exact. A missing file gives a null image,
    // which then fails the size checks.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QSet<QRgb> coloursOf(const QImage& image)
{
    // Visits every pixel, so the set holds each distinct colour once; an empty image gives an
    // empty set.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

QRect boxOf(const QImage& image, const std::function<bool(QRgb)>& wanted)
{
    // A null QRect united with a 1 x 1 rect becomes that rect, so the box grows from the first
    // match. With no match the box stays null, and its zero height fails the bounds in
    // numberFigures.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (wanted(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

int countOf(const QImage& image, const std::function<bool(QRgb)>& wanted)
{
    // Counts every matching pixel; the tests use it for the orange fringe, white cursor pixels and
    // the greenish share.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

bool hasNeighbour(const QImage& image, int x, int y, QRgb colour, bool diagonals)
{
    // With diagonals false only the four edge neighbours count, with true all eight. Points
    // outside the image are skipped, so a border pixel has fewer neighbours to match.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0))
                continue;
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixel(p) == colour)
                return true;
        }
    return false;
}

// The typical stroke width of the green figures: along the middle of a stroke
// the distance to the nearest non-green pixel is half the width, so twice the
// median of that distance over the ridge of the distance map, less the middle
// pixel itself, gives the width to within a pixel.
double medianStrokeWidth(const QImage& image)
{
    const int w = image.width(), h = image.height();
    const auto green
        = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && image.pixel(x, y) == Green; };
    // Non-green pixels keep distance 0, which the ridge step skips through its d > 0 test.
    std::vector<double> distance(size_t(w * h), 0);
    // Strokes are far thinner than this; a thicker one reads as 2 * reach - 1.
    const int reach = w / 12;
    // For each green pixel, this finds the Euclidean distance to the nearest non-green pixel
    // inside a square of side 2 * reach + 1. Off-image counts as non-green, so strokes touching
    // the edge are measured to the edge. Reach is 8 at 100 pixels and 16 at 200.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!green(x, y))
                continue;
            double nearest = reach;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (!green(x + dx, y + dy))
                        nearest = std::min(nearest, std::hypot(dx, dy));
            distance[size_t(y * w + x)] = nearest;
        }
    // A ridge pixel has no green 8-neighbour with a greater distance; ties still count, so a flat
    // top adds several values. Example: a 9-pixel stroke with non-green at columns -1 and 9 puts
    // column 4 at distance 5 from each side, and 2 * 5 - 1 gives 9.
    std::vector<double> ridge;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double d = distance[size_t(y * w + x)];
            bool highest = d > 0;
            for (int dy = -1; dy <= 1 && highest; ++dy)
                for (int dx = -1; dx <= 1 && highest; ++dx)
                    if (green(x + dx, y + dy) && distance[size_t((y + dy) * w + x + dx)] > d)
                        highest = false;
            if (highest)
                ridge.push_back(2 * d - 1);
        }
    // Sorting and taking element size / 2 gives the median, the upper of the two middle values
    // when the count is even. A picture with no green gives 0, which fails the stroke check.
    std::sort(ridge.begin(), ridge.end());
    return ridge.empty() ? 0 : ridge[ridge.size() / 2];
}

// What the blocks of a GIF file say, walked block by block.
struct GifLayout
{
    // True only when the trailer byte 0x3B is the file's very last byte.
    bool complete = false;
    QByteArray version;
    bool globalPalette = false;
    // frames counts image descriptors; extensions counts extension blocks of any label.
    int frames = 0;
    int extensions = 0;
    bool interlaced = false;
    bool transparent = false;
};

GifLayout gifLayout(const QByteArray& bytes)
{
    GifLayout gif;
    // The 6-byte signature and 7-byte logical screen descriptor make 13 bytes, so anything shorter
    // returns the all-false layout. at() reads past the end as 0, so a truncated file ends the
    // walk instead of reading beyond the array.
    if (bytes.size() < 13)
        return gif;
    const auto at = [&](qsizetype i) { return i < bytes.size() ? uchar(bytes[i]) : 0; };
    gif.version = bytes.left(6);
    // Bit 0x80 of the packed byte at offset 10 flags a global palette. Its low three bits N give
    // 2^(N+1) entries of 3 bytes each, so N = 7 skips 3 * 256 = 768 bytes.
    gif.globalPalette = at(10) & 0x80;
    qsizetype pos = 13 + (gif.globalPalette ? 3 * (2 << (at(10) & 7)) : 0);
    // Data sub-blocks are length-prefixed and end at a zero length. The lambda returns false when
    // the bytes run out before that zero.
    const auto skipSubBlocks = [&] {
        while (pos < bytes.size()) {
            const int length = at(pos++);
            if (length == 0)
                return true;
            pos += length;
        }
        return false;
    };
    while (pos < bytes.size()) {
        const int tag = at(pos++);
        if (tag == 0x3B) {
            // A trailer with bytes after it, or a file with no trailer, leaves complete false.
            gif.complete = pos == bytes.size();
            break;
        }
        if (tag == 0x21) {
            const int label = at(pos++);
            // pos now points at the graphic control block's size byte, so pos + 1 is its packed
            // field, whose bit 0 flags transparency. Every extension is counted whatever its
            // label, and its fixed block is skipped along with the sub-blocks because it is
            // length-prefixed too.
            if (label == 0xF9 && (at(pos + 1) & 1))
                gif.transparent = true;
            ++gif.extensions;
        } else if (tag == 0x2C) {
            // After the 0x2C tag come left, top, width and height as 16-bit values, then the
            // packed byte at pos + 8. Bit 0x40 means interlacing and bit 0x80 a local palette
            // sized like the global one. The final + 1 steps over the LZW minimum code size before
            // the image data sub-blocks.
            const int flags = at(pos + 8);
            gif.interlaced |= (flags & 0x40) != 0;
            pos += 9 + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0) + 1;
            ++gif.frames;
        } else {
            // Any other tag is not GIF structure, so the walk stops with complete still false.
            break;
        }
        if (!skipSubBlocks())
            break;
    }
    return gif;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable path yields an empty array, which every caller rejects through its size
    // checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QTest runs the slots in the order declared, and each _data slot feeds its test with one row per
// addRow.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void pictures_data();
    void pictures();
    void numberFigures_data();
    void numberFigures();
    void lettering_data();
    void lettering();
    void emblemPattern_data();
    void emblemPattern();
    void builtInPicturesComeFromTheResources();
    void windowIcon();
    void linkCursor();
    void resultPictureFiles();
    void resultDrawingsAtDoubleSize_data();
    void resultDrawingsAtDoubleSize();
    void themeIcons_data();
    void themeIcons();
    void scalableIcon();
};

// Every GIF, built in or in data/: its file layout, size and exact colours.
void TestPictures::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<QRgb>>("allowed");
    QTest::addColumn<QList<QRgb>>("required");

    // Number pictures may use the orange fringe tones, but only red and green must appear, since
    // unfringed numbers have none. The starting picture, the banner and data 100 must use every
    // colour they are allowed.
    const QList<QRgb> numberColours = QList<QRgb> { Red, Green } + OrangeTones;
    const QList<QRgb> greenOnRed = QList<QRgb> { Red, Green } + GreenRedTones;
    const QList<QRgb> oliveOnGrey = QList<QRgb> { Grey, Olive } + OliveGreyTones;
    // Each loop adds rows at natural size and at @2x, whose expected size is the natural size
    // times scale, e.g. 248 x 248 for the starting picture.
    for (int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        for (int n = 1; n <= 31; ++n)
            QTest::addRow("number %d%s", n, qPrintable(suffix))
                << QStringLiteral(":/pictures/number-%1%2.gif").arg(n).arg(suffix) << QSize(100, 100) * scale
                << numberColours << QList<QRgb> { Red, Green };
        QTest::addRow("starting%s", qPrintable(suffix))
            << QStringLiteral(":/pictures/starting%1.gif").arg(suffix) << QSize(124, 124) * scale
            << greenOnRed << greenOnRed;
        QTest::addRow("emblem%s", qPrintable(suffix))
            << QStringLiteral(":/pictures/emblem%1.gif").arg(suffix) << QSize(32, 32) * scale
            << QList<QRgb> { EmblemRed, EmblemGreen } << QList<QRgb> { EmblemRed, EmblemGreen };
        QTest::addRow("name banner%s", qPrintable(suffix))
            << QStringLiteral(":/pictures/name-banner%1.gif").arg(suffix) << QSize(188, 37) * scale
            << oliveOnGrey << oliveOnGrey;
    }
    for (int scale : { 1, 2 }) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
        const auto file = [&](int code) { return resultFile(code, scale); };
        for (int code = 1; code <= 31; ++code)
            QTest::addRow("data %d%s", code, qPrintable(suffix))
                << file(code) << QSize(124, 124) * scale << greenOnRed << QList<QRgb> { Red, Green };
        // Data 100 shares the starting picture's full colour requirement; data 101 only needs red
        // and green.
        QTest::addRow("data 100%s", qPrintable(suffix))
            << file(100) << QSize(124, 124) * scale << greenOnRed << greenOnRed;
        QTest::addRow("data 101%s", qPrintable(suffix))
            << file(101) << QSize(124, 124) * scale << greenOnRed << QList<QRgb> { Red, Green };
    }
}

void TestPictures::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(QList<QRgb>, allowed);
    QFETCH(QList<QRgb>, required);

    // Walks the file's own bytes first. A picture Qt decodes happily still fails if it carries
    // extension blocks, several frames, interlacing or no global palette.
    const GifLayout gif = gifLayout(fileBytes(path));
    QVERIFY2(gif.complete, qPrintable(path));
    QCOMPARE(gif.version, QByteArray("GIF89a"));
    QVERIFY(gif.globalPalette);
    QCOMPARE(gif.frames, 1);
    QCOMPARE(gif.extensions, 0);
    QVERIFY(!gif.interlaced);
    QVERIFY(!gif.transparent);

    // imageCount is Qt's own frame count, checked alongside the byte walk's count.
    QImageReader reader(path);
    QCOMPARE(reader.imageCount(), 1);
    const QImage image = decoded(path);
    QCOMPARE(image.size(), size);
    const QSet<QRgb> colours = coloursOf(image);
    // Failure messages show the colour as hex RGB without its alpha byte.
    for (QRgb colour : colours)
        QVERIFY2(allowed.contains(colour), qPrintable(QString::number(colour & 0xFFFFFF, 16)));
    for (QRgb colour : required)
        QVERIFY2(colours.contains(colour), qPrintable(QString::number(colour & 0xFFFFFF, 16)));
}

// The figures of each number picture, at natural and at double size: where
// they stand, how wide they are, their stroke and their edge.
void TestPictures::numberFigures_data()
{
    // 62 rows in all: numbers 1 to 31 at each of two scales.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("scale");
    for (int scale : { 1, 2 })
        for (int n = 1; n <= 31; ++n)
            QTest::addRow("%d at %dx", n, scale) << n << scale;
}

void TestPictures::numberFigures()
{
    QFETCH(int, number);
    QFETCH(int, scale);
    const QString suffix = scale == 1 ? QString() : QStringLiteral("@2x");
    const QImage image = decoded(QStringLiteral(":/pictures/number-%1%2.gif").arg(number).arg(suffix));
    QCOMPARE(image.size(), QSize(100, 100) * scale);

    // The figures as a whole, with and without their fringe, stay within the
    // given box; at double size every bound doubles.
    const auto isOrange = [](QRgb c) { return OrangeTones.contains(c); };
    // The first part is the green strokes alone. The second is everything that is not the red
    // field, which adds any orange fringe. Both must meet the same bounds.
    const QList<std::function<bool(QRgb)>> figureParts
        = { [](QRgb c) { return c == Green; }, [](QRgb c) { return c != Red; } };
    for (const auto& part : figureParts) {
        const QRect box = boxOf(image, part);
        // Upper bounds add scale - 1 because natural row r covers rows 2r and 2r + 1 at double
        // size. At scale 2 the top may therefore reach 51 and the bottom 155.
        QVERIFY2(box.height() >= 52 * scale && box.height() <= 55 * scale,
            qPrintable(QString::number(box.height())));
        QVERIFY2(box.top() >= 21 * scale && box.top() <= 25 * scale + scale - 1,
            qPrintable(QString::number(box.top())));
        QVERIFY2(box.bottom() >= 72 * scale && box.bottom() <= 77 * scale + scale - 1,
            qPrintable(QString::number(box.bottom())));
        // One-digit numbers get the narrower range of 28 to 41 pixels, two-digit numbers 60 to 76,
        // each times scale.
        const int minWidth = number < 10 ? 28 : 60;
        const int maxWidth = number < 10 ? 41 : 76;
        QVERIFY2(box.width() >= minWidth * scale && box.width() <= maxWidth * scale,
            qPrintable(QString::number(box.width())));
        // Twice the offset of the box's centre from the picture's centre.
        const int size = 100 * scale;
        // A box from 30 to 69 in a 100-pixel picture gives 30 + 69 + 1 - 100 = 0. The limit of 6
        // at natural size lets the centre sit up to 3 pixels off, and 6 pixels off at double size.
        QVERIFY(std::abs(box.left() + box.right() + 1 - size) <= 2 * 3 * scale);
        QVERIFY(std::abs(box.top() + box.bottom() + 1 - size) <= 2 * 3 * scale);
    }

    // The range widens by one pixel each way: 7 to 11 at natural size and 15 to 21 at double size.
    const double stroke = medianStrokeWidth(image);
    QVERIFY2(stroke >= 8 * scale - 1 && stroke <= 10 * scale + 1, qPrintable(QString::number(stroke)));

    // Numbers 1 and 2 and every odd number are fringed; the other even numbers are not.
    const bool fringed = number == 1 || number == 2 || number % 2 == 1;
    if (fringed) {
        // Green never meets red directly: an orange pixel stands between, and
        // every orange pixel lies right against the figures.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Green is checked against red only on its four edge neighbours, while orange must
                // touch green on any of eight. A diagonal contact between green and red therefore
                // passes.
                if (image.pixel(x, y) == Green)
                    QVERIFY2(!hasNeighbour(image, x, y, Red, false),
                        qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                if (isOrange(image.pixel(x, y)))
                    QVERIFY(hasNeighbour(image, x, y, Green, true));
            }
        // A fringed number must also contain at least one orange pixel, so it cannot pass by
        // having no fringe at all.
        QVERIFY(countOf(image, isOrange) > 0);
    } else {
        // Unfringed numbers must hold no orange, except 26 and 30, which hold exactly one orange
        // pixel each.
        const int strayPixels = number == 26 || number == 30 ? 1 : 0;
        QCOMPARE(countOf(image, isOrange), strayPixels);
    }
}

// The starting picture and the name banner: the lettering spans exactly the
// given columns and rows, the edges use every one of the eight tones, and
// whatever the about window cuts off the banner is plain field.
void TestPictures::lettering_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QRect>("span");
    QTest::addColumn<QRgb>("field");
    QTest::addColumn<QList<QRgb>>("tones");
    QTest::addColumn<QSize>("shown");

    // Both spans are inclusive corner points; the starting span covers columns 21 to 97 and rows 3
    // to 116.
    const QRect startingSpan(QPoint(21, 3), QPoint(97, 116));
    const QRect bannerSpan(QPoint(7, 7), QPoint(178, 32));
    // Doubling the top-left and the size, rather than the bottom-right, makes each natural pixel
    // cover two. Natural column 97 becomes 194 and 195, so the right edge is 195.
    const auto doubled = [](QRect r) { return QRect(r.topLeft() * 2, r.size() * 2); };
    // shown equals the image size for the starting picture, so its strip check is skipped. The
    // banner shows 185 x 33 of its 188 x 37, and 370 x 66 of its double-size drawing.
    QTest::addRow("starting") << ":/pictures/starting.gif" << startingSpan << Red << GreenRedTones
                              << QSize(124, 124);
    QTest::addRow("starting@2x") << ":/pictures/starting@2x.gif" << doubled(startingSpan) << Red
                                 << GreenRedTones << QSize(248, 248);
    QTest::addRow("name banner") << ":/pictures/name-banner.gif" << bannerSpan << Grey << OliveGreyTones
                                 << QSize(185, 33);
    QTest::addRow("name banner@2x") << ":/pictures/name-banner@2x.gif" << doubled(bannerSpan) << Grey
                                    << OliveGreyTones << QSize(370, 66);
}

void TestPictures::lettering()
{
    QFETCH(QString, path);
    QFETCH(QRect, span);
    QFETCH(QRgb, field);
    QFETCH(QList<QRgb>, tones);
    QFETCH(QSize, shown);

    const QImage image = decoded(path);
    // The box of every non-field pixel must equal the span exactly, so lettering one pixel too far
    // in any direction fails.
    QCOMPARE(boxOf(image, [field](QRgb c) { return c != field; }), span);
    const QSet<QRgb> colours = coloursOf(image);
    for (QRgb tone : tones)
        QVERIFY2(colours.contains(tone), qPrintable(QString::number(tone & 0xFFFFFF, 16)));
    // The right strip is every column from shown.width() on, and the bottom strip every row from
    // shown.height() on. For the banner that is 3 columns and 4 rows, and together they may hold
    // only the field colour.
    if (shown != image.size()) {
        const QImage right
            = image.copy(QRect(shown.width(), 0, image.width() - shown.width(), image.height()));
        const QImage bottom
            = image.copy(QRect(0, shown.height(), image.width(), image.height() - shown.height()));
        QCOMPARE(coloursOf(right) | coloursOf(bottom), QSet<QRgb> { field });
    }
}

// Nine squares of 6 pixels beginning at 3, 13 and 23 in both directions, on
// the emblem, its double-size drawing and the window icon.
void TestPictures::emblemPattern_data()
{
    // Images are decoded in the data slot, so a file that fails to load arrives as a null image
    // and fails the size check.
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRgb>("field");
    QTest::addColumn<QRgb>("square");

    QTest::addRow("emblem") << decoded(":/pictures/emblem.gif") << 1 << EmblemRed << EmblemGreen;
    QTest::addRow("emblem@2x") << decoded(":/pictures/emblem@2x.gif") << 2 << EmblemRed << EmblemGreen;
    QTest::addRow("window icon") << decoded(":/pictures/window-icon.ico") << 1 << Red << Green;
}

void TestPictures::emblemPattern()
{
    QFETCH(QImage, image);
    QFETCH(int, scale);
    QFETCH(QRgb, field);
    QFETCH(QRgb, square);

    QCOMPARE(image.size(), QSize(32, 32) * scale);
    // Integer division maps each double-size pixel onto its natural one. At scale 2, pixels 6 and
    // 7 both fall on natural 3, the first column of a square.
    const auto onSquare = [scale](int i) {
        const int u = i / scale;
        return (u >= 3 && u < 9) || (u >= 13 && u < 19) || (u >= 23 && u < 29);
    };
    // Every pixel is checked, so one stray pixel of any colour, even a near one, fails and reports
    // its coordinates.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(image.pixel(x, y) == (onSquare(x) && onSquare(y) ? square : field),
                qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TestPictures::builtInPicturesComeFromTheResources()
{
    // Each built-in picture must equal the resource GIF decoded directly, pixel for pixel, once
    // both are in RGB32.
    for (int n = 1; n <= 31; ++n)
        QCOMPARE(suujimikke::pictures::numberPicture(n).toImage().convertToFormat(QImage::Format_RGB32),
            decoded(QStringLiteral(":/pictures/number-%1.gif").arg(n)));
    // Numbers outside 1 to 31 give a null pixmap.
    QVERIFY(suujimikke::pictures::numberPicture(0).isNull());
    QVERIFY(suujimikke::pictures::numberPicture(32).isNull());
    QCOMPARE(suujimikke::pictures::startingPicture().toImage().convertToFormat(QImage::Format_RGB32),
        decoded(":/pictures/starting.gif"));
    QCOMPARE(suujimikke::pictures::emblem().toImage().convertToFormat(QImage::Format_RGB32),
        decoded(":/pictures/emblem.gif"));
    QCOMPARE(suujimikke::pictures::nameBanner().toImage().convertToFormat(QImage::Format_RGB32),
        decoded(":/pictures/name-banner.gif"));
    // Asking twice gives the same decoded picture, not a second decoding.
    QCOMPARE(
        suujimikke::pictures::numberPicture(7).cacheKey(), suujimikke::pictures::numberPicture(7).cacheKey());
}

// One 32 x 32 image at 8 bits a pixel with a 256-colour palette and an
// all-clear mask, so every pixel is opaque.
void TestPictures::windowIcon()
{
    // The ICONDIR takes 6 bytes and one directory entry 16, so 22 bytes must exist before the
    // entry's fields are read.
    const QByteArray ico = fileBytes(":/pictures/window-icon.ico");
    QVERIFY(ico.size() >= 22);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };
    QCOMPARE(u16(2), 1); // icon
    QCOMPARE(u16(4), 1); // one image
    // The entry holds width and height in the bytes at 6 and 7, bit count at 12, the image's byte
    // count at 14 and its offset at 18.
    QCOMPARE(uchar(ico[6]), 32);
    QCOMPARE(uchar(ico[7]), 32);
    QCOMPARE(u16(12), 8);
    const int dib = int(u32(18));
    // The image must run exactly from its offset to the end of the file, so nothing trails it.
    QCOMPARE(int(u32(14)), ico.size() - dib);
    // Offsets +4, +8 and +14 in the 40-byte bitmap header hold width, height and bit count.
    QCOMPARE(u32(dib + 4), 32u);
    QCOMPARE(u32(dib + 8), 64u); // colour rows and mask rows
    QCOMPARE(u16(dib + 14), 8);
    // A 1-bit mask row of 32 pixels is 4 bytes, already a multiple of 4, so 32 rows take 128
    // bytes. The 8-bit colour rows take 32 bytes each, 1024 in all.
    const int maskBytes = 32 * 4;
    const int colourBytes = 32 * 32;
    // Header, 256 four-byte palette entries, colour and mask add up to dib + 40 + 1024 + 1024 +
    // 128.
    QCOMPARE(ico.size(), dib + 40 + 256 * 4 + colourBytes + maskBytes);
    // The mask is the file's final 128 bytes, and all of them must be zero.
    QCOMPARE(ico.right(maskBytes), QByteArray(maskBytes, '\0'));

    // This checks the icon Qt builds, not just the file: every pixel of the 32-pixel pixmap must
    // be opaque.
    const QImage image = suujimikke::pictures::windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 255);
}

// 32 x 32 at one bit a pixel with a mask, hotspot at the raised fingertip
// (13, 9), a black cuff over rows 24 to 26 and columns 10 to 22, black and
// white over transparency with no inverting pixel.
void TestPictures::linkCursor()
{
    const QByteArray cur = fileBytes(":/pictures/link-cursor.cur");
    QVERIFY(cur.size() >= 22);
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(cur.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(cur.constData() + at); };
    // In a cursor, the entry's fields at 10 and 12 hold the hotspot's x and y in place of planes
    // and bit count.
    QCOMPARE(u16(2), 2); // cursor
    QCOMPARE(u16(4), 1);
    QCOMPARE(uchar(cur[6]), 32);
    QCOMPARE(uchar(cur[7]), 32);
    QCOMPARE(u16(10), 13);
    QCOMPARE(u16(12), 9);
    const int dib = int(u32(18));
    // Height 64 counts both planes together. Bit count 1 means a two-entry palette of 8 bytes, so
    // the colour plane starts at dib + 48, with the mask plane right after.
    QCOMPARE(u32(dib + 8), 64u);
    QCOMPARE(u16(dib + 14), 1);
    const int planeBytes = 32 * 4;
    QCOMPARE(cur.size(), dib + 40 + 2 * 4 + 2 * planeBytes);
    const QByteArray colourPlane = cur.mid(dib + 48, planeBytes);
    const QByteArray maskPlane = cur.mid(dib + 48 + planeBytes, planeBytes);
    // A bit set in both planes would invert the screen under that pixel, so the AND of each byte
    // pair must be zero.
    for (int i = 0; i < planeBytes; ++i)
        QCOMPARE(colourPlane[i] & maskPlane[i], 0);

    const QCursor cursor = suujimikke::pictures::linkCursor();
    QCOMPARE(cursor.hotSpot(), QPoint(13, 9));
    // ARGB32 keeps transparency, so transparent pixels read as alpha 0 rather than as a colour.
    const QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(hand.size(), QSize(32, 32));
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    QCOMPARE(hand.pixel(13, 9), black);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = hand.pixel(x, y);
            QVERIFY(qAlpha(pixel) == 0 || pixel == black || pixel == white);
            // Rows above the hotspot's row 9 and below the cuff's row 26 must be fully
            // transparent.
            if (y < 9 || y > 26)
                QCOMPARE(qAlpha(pixel), 0);
            if (y >= 24 && y <= 26 && x >= 10 && x <= 22)
                QCOMPARE(pixel, black);
        }
    // At least one pixel must be white, so an all-black hand fails.
    QVERIFY(countOf(hand, [=](QRgb c) { return c == white; }) > 0);
}

// data/ holds exactly the 33 result pictures at natural and double size, and
// number-d-100.gif shows the very image of the built-in starting picture.
void TestPictures::resultPictureFiles()
{
    // 33 names per size, 66 in all.
    QStringList expected;
    for (const QString& suffix : { QString(), QStringLiteral("@2x") }) {
        for (int code = 1; code <= 31; ++code)
            expected << QStringLiteral("number-d-%1%2.gif").arg(code).arg(suffix);
        expected << QStringLiteral("number-d-100%1.gif").arg(suffix)
                 << QStringLiteral("number-d-101%1.gif").arg(suffix);
    }
    // QDir::Files lists only files, so subdirectories are ignored. Sorting both lists makes the
    // comparison independent of listing order.
    QStringList found = QDir(dataDir()).entryList(QDir::Files);
    expected.sort();
    found.sort();
    QCOMPARE(found, expected);

    // Data 100 at natural size is compared with the pixmap the code returns; at double size it is
    // compared with the resource GIF.
    QCOMPARE(decoded(dataDir() + "/number-d-100.gif"),
        suujimikke::pictures::startingPicture().toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(decoded(dataDir() + "/number-d-100@2x.gif"), decoded(":/pictures/starting@2x.gif"));
}

// Each double-size drawing shows its picture: the green of the figures or lettering
// lies where it lies at natural size, at twice the distance, to within a pixel of
// the natural size; and no more than a little of it differs after halving.
void TestPictures::resultDrawingsAtDoubleSize_data()
{
    QTest::addColumn<int>("code");
    for (int code = 1; code <= 31; ++code)
        QTest::addRow("%d", code) << code;
    QTest::addRow("100") << 100;
    QTest::addRow("101") << 101;
}

void TestPictures::resultDrawingsAtDoubleSize()
{
    QFETCH(int, code);
    const QImage natural = decoded(resultFile(code, 1));
    const QImage doubled = decoded(resultFile(code, 2));
    // Anything that is not the red field counts as ink, fringe tones included.
    const auto inked = [](QRgb c) { return c != Red; };
    const QRect naturalBox = boxOf(natural, inked);
    // The double-size box is halved by dividing its corner and its size by two. Each edge must
    // then lie within one pixel of the natural box.
    const QRect halved = QRect(boxOf(doubled, inked).topLeft() / 2, boxOf(doubled, inked).size() / 2);
    for (const auto& [a, b] :
        { std::pair(naturalBox.left(), halved.left()), std::pair(naturalBox.top(), halved.top()),
            std::pair(naturalBox.right(), halved.right()), std::pair(naturalBox.bottom(), halved.bottom()) })
        QVERIFY2(std::abs(a - b) <= 1, qPrintable(QStringLiteral("%1 against %2").arg(a).arg(b)));
    // Smooth scaling blends neighbouring pixels, so greenish judges each result pixel by whether
    // green outweighs red.
    const QImage shrunk = doubled.scaled(natural.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const auto greenish = [](QRgb c) { return qGreen(c) > qRed(c); };
    int differing = 0;
    for (int y = 0; y < natural.height(); ++y)
        for (int x = 0; x < natural.width(); ++x)
            differing += greenish(natural.pixel(x, y)) != greenish(shrunk.pixel(x, y)) ? 1 : 0;
    // Fewer pixels may differ than a tenth of the natural picture's greenish pixels. With 2000
    // greenish pixels, at most 199 may differ.
    QVERIFY2(differing < countOf(natural, greenish) / 10, qPrintable(QString::number(differing)));
}

// The desktop's icons, one for each size a theme holds and a scalable one: the
// emblem's pattern on the 32-unit grid, a pixel green where its middle falls on a
// square; and the window offers each size.
void TestPictures::themeIcons_data()
{
    // Six rows, one for each size from 16 to 256.
    QTest::addColumn<int>("size");
    for (int size : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%d", size) << size;
}

void TestPictures::themeIcons()
{
    QFETCH(int, size);
    const QImage png
        = decoded(QStringLiteral(SUUJIMIKKE_SOURCE_DIR "/assets/generated/icons/%1.png").arg(size));
    QCOMPARE(png.size(), QSize(size, size));
    // Samples the 32-unit grid at each pixel's centre. At 16 pixels, pixel 1 maps to 3 and lies on
    // a square, while pixel 4 maps to 9 and does not. At 48 pixels, pixel 4 maps to exactly 3.
    const auto onSquare = [size](int i) {
        const double u = (i + 0.5) * 32 / size;
        return (u >= 3 && u < 9) || (u >= 13 && u < 19) || (u >= 23 && u < 29);
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            QVERIFY2(png.pixel(x, y) == (onSquare(x) && onSquare(y) ? Green : Red),
                qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));

    // The window icon must list this size and render it identical to the PNG, pixel for pixel.
    const QIcon icon = suujimikke::pictures::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_RGB32), png);
}

void TestPictures::scalableIcon()
{
    QFile file(QStringLiteral(SUUJIMIKKE_SOURCE_DIR "/assets/generated/icons/scalable.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader svg(&file);
    QList<QRect> squares;
    QRect field;
    // The first start element is the root svg. Continuing without skipping it makes the next read
    // descend into its children, each of which must be a rect.
    while (svg.readNextStartElement()) {
        const QXmlStreamAttributes a = svg.attributes();
        if (svg.name() == QLatin1String("svg")) {
            QCOMPARE(a.value(QLatin1String("viewBox")), QLatin1String("0 0 32 32"));
            continue;
        }
        // Any element other than svg or rect fails at once.
        QCOMPARE(svg.name(), QLatin1String("rect"));
        const QRect rect(a.value(QLatin1String("x")).toInt(), a.value(QLatin1String("y")).toInt(),
            a.value(QLatin1String("width")).toInt(), a.value(QLatin1String("height")).toInt());
        // The fill decides the role: the red fill is the field, the green fill a square, and any
        // other fill fails with that fill's value. A second red rect would replace the first.
        const QStringView fill = a.value(QLatin1String("fill"));
        if (fill == QLatin1String("#ff0000"))
            field = rect;
        else if (fill == QLatin1String("#00ff00"))
            squares << rect;
        else
            QFAIL(qPrintable(fill.toString()));
        // Skipping to the rect's end tag moves the reader past it, so the next read finds its
        // sibling.
        svg.skipCurrentElement();
    }
    // readNextStartElement returns false both at the root's end tag and on an XML error; hasError
    // tells the two apart.
    QVERIFY2(!svg.hasError(), qPrintable(svg.errorString()));
    QCOMPARE(field, QRect(0, 0, 32, 32));
    QList<QRect> expected;
    for (int row : { 3, 13, 23 })
        for (int column : { 3, 13, 23 })
            expected << QRect(column, row, 6, 6);
    // Squares must come in this order: row by row, and left to right within each row.
    QCOMPARE(squares, expected);
}

// QTEST_MAIN supplies main(), which creates the application object and runs every slot.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
