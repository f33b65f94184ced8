#include "printing/card_pages.h"

#include "core/decks.h"
#include "printing/take_home_rules.h"
#include "widgets/fonts.h"
#include "widgets/word_joiner.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>

namespace suujimikke {

namespace {

constexpr double kMarginMillimetres = 15;
// The space between two cards of a sheet, where the cut runs.
constexpr double kGutterMillimetres = 12;

// What each part of a card is drawn with. On screen the cards are red cells with
// bright green figures in a green panel, dark green captions on light grey tabs.
// The cells are a darker red than the screen's, so the figures stand out from them
// by more than 3:1 also for a reader who tells red from green badly, and every
// figure has a dark green edge.
struct Inks
{
    bool filled = true; // false: black outlines on white
    QColor cell;
    QColor figure;
    QColor figureEdge;
    QColor panel;
    QColor caption;
    QColor tab;
    QColor cut;
};

// A colour as the grey of the same lightness (relative luminance), so that a card
// printed in grey keeps every contrast of the coloured one.
QColor greyOf(const QColor& colour)
{
    const auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal y
        = 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    const qreal grey = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
    return QColor::fromRgbF(grey, grey, grey);
}

Inks inksFor(CardColours colours)
{
    Inks inks;
    if (colours == CardColours::InkSaving) {
        inks.filled = false;
        inks.cell = inks.figure = inks.figureEdge = inks.panel = inks.caption = inks.tab = inks.cut
            = Qt::black;
        return inks;
    }
    inks.cell = QColor(0xC0, 0x00, 0x00);
    inks.figure = QColor(0x00, 0xFF, 0x00);
    inks.figureEdge = QColor(0x00, 0x40, 0x00);
    inks.panel = QColor(0x00, 0x80, 0x00);
    inks.caption = QColor(0x00, 0x40, 0x00);
    inks.tab = QColor(0xC0, 0xC0, 0xC0);
    inks.cut = QColor(0x60, 0x60, 0x60);
    if (colours == CardColours::Grey) {
        for (QColor* ink :
            { &inks.cell, &inks.figure, &inks.figureEdge, &inks.panel, &inks.caption, &inks.tab, &inks.cut })
            *ink = greyOf(*ink);
    }
    return inks;
}

// Device units for a length on paper.
qreal millimetres(const QPaintDevice& device, qreal length)
{
    return length * device.logicalDpiY() / 25.4;
}

QFont ofPixelSize(QFont font, qreal pixels)
{
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

// A filled area in colour; in ink-saving black on white, only its outline.
void drawArea(QPainter& painter, const QRectF& area, const Inks& inks, qreal outline, const QColor& fill)
{
    if (inks.filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
    } else {
        painter.setPen(QPen(Qt::black, outline));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRect(area);
}

// The columns and rows of a card's numbers or dots in an area: the arrangement
// whose cells are the largest squares that fit, so the grid follows the area's
// shape (4 x 4 and 4 x 8 upright, 8 x 4 across).
QSize gridFor(int count, const QSizeF& area)
{
    QSize best(1, count);
    qreal bestSide = -1;
    for (int columns = 1; columns <= count; columns *= 2) {
        const int rows = (count + columns - 1) / columns;
        const qreal side = std::min(area.width() / columns, area.height() / rows);
        if (side > bestSide) {
            bestSide = side;
            best = QSize(columns, rows);
        }
    }
    return best;
}

// The one size of the brush face at which a card's figures fill their boxes: the
// tallest about two thirds of a box's height, the widest three quarters of its width.
QFont figureFont(const QSizeF& box, const std::vector<int>& numbers)
{
    const QFont trial = ofPixelSize(brushFont(12, false), 1000);
    qreal width = 0;
    qreal height = 0;
    for (int number : numbers) {
        QPainterPath path;
        path.addText(0, 0, trial, QString::number(number));
        width = std::max(width, path.boundingRect().width());
        height = std::max(height, path.boundingRect().height());
    }
    const qreal scale = std::min(box.height() * 0.7 / height, box.width() * 0.75 / width);
    return ofPixelSize(trial, 1000 * scale);
}

// A number drawn as text, so that it stays text in a PDF, over its own outline
// widened by a dark edge: the thin brush strokes become strong enough to read
// across a classroom.
void drawFigure(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
    const Inks& inks, qreal weight)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QPointF offset = box.center() - path.boundingRect().center();
    path.translate(offset);
    painter.setBrush(Qt::NoBrush);
    if (inks.filled) {
        painter.strokePath(
            path, QPen(inks.figureEdge, weight * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.strokePath(path, QPen(inks.figure, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setFont(font);
    painter.setPen(inks.figure);
    painter.drawText(offset, text);
}

// The band above a card: the caption on its tab, its reading, and the range of
// the set it belongs to, so that 壱 of 1〜31 and 壱 of 1〜127 are told apart.
void paintHeading(QPainter& painter, const QRectF& band, int cardCount, int card, const Inks& inks)
{
    const qreal height = band.height();
    const QRectF tab(band.left(), band.top(), height * 1.4, height);
    const qreal line = std::max<qreal>(1, millimetres(*painter.device(), 0.4));
    drawArea(painter, tab, inks, line, inks.tab);
    painter.setPen(inks.caption);
    painter.setFont(ofPixelSize(brushFont(12, false), height * 0.72));
    painter.drawText(tab, Qt::AlignCenter, QString::fromUtf8(cardCaption(card)));

    const QRectF rest = band.adjusted(tab.width() + height * 0.25, 0, 0, 0);
    painter.setFont(ofPixelSize(gothicFont(12), height * 0.5));
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(cardReading(card)));
    painter.setFont(ofPixelSize(gothicFont(12), height * 0.4));
    painter.drawText(
        rest, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1〜%1").arg(deckLargestNumber(cardCount)));
}

struct CardArea
{
    QRectF heading;
    QRectF panel; // the green panel
    QRectF field; // inside the panel's border
};

CardArea cardArea(const QPaintDevice& device, const QRectF& place)
{
    CardArea area;
    const qreal band = std::clamp(place.height() * 0.12, millimetres(device, 11), millimetres(device, 24));
    area.heading = QRectF(place.left(), place.top(), place.width(), band);
    area.panel = place.adjusted(0, band + millimetres(device, 4), 0, 0);
    const qreal border = std::min(area.panel.width(), area.panel.height()) * 0.025;
    area.field = area.panel.adjusted(border, border, -border, -border);
    return area;
}

void paintNumberCard(QPainter& painter, const QRectF& place, int cardCount, int card, const Inks& inks)
{
    const QPaintDevice& device = *painter.device();
    const CardArea area = cardArea(device, place);
    paintHeading(painter, area.heading, cardCount, card, inks);
    const qreal line = std::max<qreal>(1, millimetres(device, 0.35));
    drawArea(painter, area.panel, inks, line * 2, inks.panel);

    const std::vector<int> numbers = deckCardNumbers(cardCount, card);
    const QSize grid = gridFor(int(numbers.size()), area.field.size());
    const QSizeF cell(area.field.width() / grid.width(), area.field.height() / grid.height());
    const qreal gap = std::min(cell.width(), cell.height()) * 0.06;
    const QSizeF box(cell.width() - 2 * gap, cell.height() - 2 * gap);
    const QFont font = figureFont(box, numbers);
    const qreal weight = std::max<qreal>(1, font.pixelSize() * 0.035);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = int(i) / grid.width();
        const int column = int(i) % grid.width();
        const QRectF place(area.field.left() + cell.width() * column + gap,
            area.field.top() + cell.height() * row + gap, box.width(), box.height());
        drawArea(painter, place, inks, line, inks.cell);
        drawFigure(painter, place, QString::number(numbers[i]), font, inks, weight);
    }
}

// Card k shows 2^(k-1) dots. Every dot of the set has the same size, that of the
// fullest card, so that a child sees each card hold twice the dots of the one before.
void paintDotCard(QPainter& painter, const QRectF& place, int cardCount, int card, const Inks& inks)
{
    const QPaintDevice& device = *painter.device();
    const CardArea area = cardArea(device, place);
    paintHeading(painter, area.heading, cardCount, card, inks);
    const qreal line = std::max<qreal>(1, millimetres(device, 0.35));
    drawArea(painter, area.panel, inks, line * 2, inks.panel);
    const qreal inset = std::min(area.field.width(), area.field.height()) * 0.03;
    const QRectF field = area.field.adjusted(inset, inset, -inset, -inset);
    drawArea(painter, area.field, inks, line, inks.cell);

    const int fullest = cardWeight(cardCount);
    const QSize fullestGrid = gridFor(fullest, field.size());
    const qreal pitch = std::min(field.width() / fullestGrid.width(), field.height() / fullestGrid.height());
    const int dots = cardWeight(card);
    const QSize grid = gridFor(dots, field.size());
    QRectF block(0, 0, pitch * grid.width(), pitch * grid.height());
    block.moveCenter(field.center());
    const qreal diameter = pitch * 0.72;
    const qreal edge = diameter * 0.06;
    for (int i = 0; i < dots; ++i) {
        const QPointF centre(
            block.left() + pitch * (i % grid.width() + 0.5), block.top() + pitch * (i / grid.width() + 0.5));
        QRectF dot(0, 0, diameter, diameter);
        dot.moveCenter(centre);
        if (inks.filled) {
            painter.setPen(QPen(inks.figureEdge, edge));
            painter.setBrush(inks.figure);
        } else {
            painter.setPen(QPen(Qt::black, std::max<qreal>(1, millimetres(device, 0.8))));
            painter.setBrush(Qt::NoBrush);
        }
        painter.drawEllipse(dot);
    }
}

// Dashed lines through the gutters, out to the edges of the paper, where the sheet
// is cut into its pieces, the cards and the rules: each half of a line only where
// it runs along a piece, never across a part of the sheet left empty, nor through
// the rules where they take a half of four. `used` says which places, the quarters
// row by row or the two halves, hold a piece.
void paintCutMarks(QPainter& painter, const QRectF& page, int cardsPerSheet, const std::array<bool, 4>& used,
    bool lowerHalfWhole, const Inks& inks)
{
    if (cardsPerSheet == 1)
        return;
    const QPaintDevice& device = *painter.device();
    const qreal margin = millimetres(device, kMarginMillimetres);
    QPen pen(inks.cut, std::max<qreal>(1, millimetres(device, 0.3)));
    pen.setDashPattern({ 8, 5 });
    painter.setPen(pen);
    const QPointF middle = page.center();
    if (cardsPerSheet == 2) {
        painter.drawLine(
            QPointF(page.left() - margin, middle.y()), QPointF(page.right() + margin, middle.y()));
        return;
    }
    if (used[0] || used[2])
        painter.drawLine(QPointF(page.left() - margin, middle.y()), middle);
    if (used[1] || used[3])
        painter.drawLine(middle, QPointF(page.right() + margin, middle.y()));
    if (used[0] || used[1])
        painter.drawLine(QPointF(middle.x(), page.top() - margin), middle);
    if ((used[2] || used[3]) && !lowerHalfWhole)
        painter.drawLine(middle, QPointF(middle.x(), page.bottom() + margin));
}

// The places of the cards on a sheet: the whole page, its halves one above the
// other, or its quarters, with the gutter between them.
std::vector<QRectF> cardPlaces(const QPaintDevice& device, const QRectF& page, int cardsPerSheet)
{
    const qreal gutter = millimetres(device, kGutterMillimetres);
    if (cardsPerSheet == 1)
        return { page };
    const qreal height = (page.height() - gutter) / 2;
    if (cardsPerSheet == 2) {
        return { QRectF(page.left(), page.top(), page.width(), height),
            QRectF(page.left(), page.bottom() - height, page.width(), height) };
    }
    const qreal width = (page.width() - gutter) / 2;
    return { QRectF(page.left(), page.top(), width, height),
        QRectF(page.right() - width, page.top(), width, height),
        QRectF(page.left(), page.bottom() - height, width, height),
        QRectF(page.right() - width, page.bottom() - height, width, height) };
}

// A number of the deck and the cards it stands on, for the worked example.
int exampleNumber(int cardCount)
{
    switch (cardCount) {
    case 6:
        return 45;
    case 7:
        return 100;
    default:
        return 21;
    }
}

QString cardNamesOf(int number)
{
    QStringList cards;
    for (int card : cardsOf(number))
        cards << QStringLiteral("「%1」").arg(QString::fromUtf8(cardCaption(card)));
    return cards.join(QStringLiteral("・"));
}

QString sumOf(int number)
{
    QStringList weights;
    for (int weight : weightsOf(number))
        weights << QString::number(weight);
    return weights.join(QStringLiteral(" + "));
}

// The weights of the first cards, as the pages write them in a sentence: "1、2、4、8".
QString weightsOfFirst(int cards)
{
    QStringList weights;
    for (int card = 1; card <= cards; ++card)
        weights << QString::number(cardWeight(card));
    return weights.join(QStringLiteral("、"));
}

QString cardTable(int cardCount, const QString& second)
{
    QStringList captions;
    QStringList readings;
    QStringList weights;
    for (int card = 1; card <= cardCount; ++card) {
        captions << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>")
                        .arg(QString::fromUtf8(cardCaption(card)));
        readings << QStringLiteral("<td align=\"center\">%1</td>").arg(QString::fromUtf8(cardReading(card)));
        weights << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>").arg(cardWeight(card));
    }
    return QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
        "<tr><td>カード</td>%1</tr><tr><td>読み方</td>%2</tr><tr><td>%3</td>%4</tr></table>")
        .arg(captions.join(QString()), readings.join(QString()), second, weights.join(QString()));
}

// A number's binary digits, one for each card of the set, the largest card's first.
QString binaryDigits(int number, int cardCount)
{
    return QString::number(number, 2).rightJustified(cardCount, QLatin1Char('0'));
}

// The performer's and the teacher's pages use the kanji of the first two school
// years, and give the reading of any other in kana after its word; the cards'
// names are read in the table.
QString performerNotes(int cardCount, const QString& heading)
{
    const int largest = deckLargestNumber(cardCount);
    const int example = exampleNumber(cardCount);
    return QStringLiteral(
        "<h1 style=\"color:%1\">カードで 数を 当てるには</h1>"
        "<p>%2 まいの カード（どれにも「1〜%3」と 書いて あります）で、1 から %3 までの 数が "
        "当てられます。</p>"
        "<h2 style=\"color:%1\">やり方</h2>"
        "<ol>"
        "<li>あいてに 1 から %3 までの 数を 一つ、心の 中で 決（き）めて もらいます。"
        "年（とし）や、たんじょう日の 日にちなど。</li>"
        "<li>カードを 一まいずつ 見せて、「あなたの 数は この カードに ある？ ない？」と 聞きます。"
        "見せる じゅん番は じゆうです。</li>"
        "<li>「ある」と答えたカードの、左上の 数（その カードで いちばん 小さい 数）を 足して いきます。</li>"
        "<li>ぜんぶの カードを 見せおわった ときの 合計が、あいての 数です。</li>"
        "</ol>"
        "%4"
        "<p>たとえば：あいての数が %5 なら、「ある」と答えるのは %6 のカードです。%7 = %5。</p>"
        "<p>合計が 0 のとき（どのカードも「ない」）は、あいての 数が 1 から %3 の 中に ないか、"
        "どこかで 答えが ちがって います。数を たしかめて、もう いちど はじめから 聞きましょう。</p>"
        "<h2 style=\"color:%1\">なぜ 当たるのか</h2>"
        "<p>どの 数も、%9…の 中から いくつかを 一回ずつ えらんで 足す やり方が、"
        "ちょうど 一通り あります（2 進（しん）数）。"
        "それぞれの カードには、その 足し算に 自分の 左上の 数を つかう 数だけが 書いて あります。"
        "だから「ある」の カードの 左上の 数を 足すと、あいての 数に もどるのです。</p>"
        "<h2 style=\"color:%1\">上手に 見せる コツ</h2>"
        "<ul>"
        "<li>足し算は 頭の 中で、カードを 見せながら 少しずつ。</li>"
        "<li>当てたら、「ある」と答えたカードのどれにも答えの数が書いてあることを見せると、"
        "おどろきが もう いちど やって きます。</li>"
        "<li>しかけを 教える ときは、「ある」を 1、「ない」を 0 と 書き、大きい カードから "
        "ならべて みましょう。%5 なら %8。それが あいての 数の 2 進（しん）数です。</li>"
        "</ul>")
        .arg(heading)
        .arg(cardCount)
        .arg(largest)
        .arg(cardTable(cardCount, QStringLiteral("左上の数")))
        .arg(example)
        .arg(cardNamesOf(example), sumOf(example), binaryDigits(example, cardCount),
            weightsOfFirst(cardCount));
}

QString dotNotes(int cardCount, const QString& heading)
{
    const int largest = deckLargestNumber(cardCount);
    const int example = exampleNumber(cardCount);
    QStringList fromLargest;
    for (int card = cardCount; card >= 1; --card)
        fromLargest << QString::number(cardWeight(card));
    // The doubling begun, whatever the deck: the first four cards' dots, then the
    // first three cards by name, "壱（いち）は 1、弐（に）は 2、参（さん）は 4".
    QStringList named;
    for (int card = 1; card <= 3; ++card) {
        named << QStringLiteral("%1（%2）は %3")
                     .arg(QString::fromUtf8(cardCaption(card)), QString::fromUtf8(cardReading(card)))
                     .arg(cardWeight(card));
    }
    return QStringLiteral(
        "<h1 style=\"color:%1\">点の カードで 2 進（しん）数</h1>"
        "<p>%2 まいの カードの 点は %10…と、一まいごとに 2 ばいに なります。"
        "数の カードと 同じく、%11…です。</p>"
        "%3"
        "<h2 style=\"color:%1\">つかい方</h2>"
        "<ol>"
        "<li>カードを 点の 多い じゅんに、左から ならべます：%4。</li>"
        "<li>おもてに むけた カードは 1、うらがえした カードは 0 です。</li>"
        "<li>おもての カードの 点を 数えると、その 1 と 0 の ならび（2 進（しん）数）が "
        "あらわす 数に なります。1 から %5 までの どの 数も、ちょうど 一通りに あらわせます。"
        "</li>"
        "</ol>"
        "<p>たとえば：%6 は %7 のカードを おもてにして、%8 = %6。"
        "ならびは %9 です。</p>"
        "<h2 style=\"color:%1\">数当てとの つながり</h2>"
        "<p>数の カードの「ある」は、点の カードの「おもて」と 同じです。"
        "あいての 数が 書いて ある カードだけを おもてに すると、点の 合計が あいての 数に "
        "なります。</p>")
        .arg(heading)
        .arg(cardCount)
        .arg(cardTable(cardCount, QStringLiteral("点の数")))
        .arg(fromLargest.join(QStringLiteral("・")))
        .arg(largest)
        .arg(example)
        .arg(cardNamesOf(example), sumOf(example), binaryDigits(example, cardCount), weightsOfFirst(4),
            named.join(QStringLiteral("、")));
}

// The colour of the headings of the pages after the cards: the captions' own.
QString headingColour(const CardPrintChoices& choices)
{
    return choices.colours == CardColours::InkSaving ? QStringLiteral("#000000")
                                                     : inksFor(choices.colours).caption.name();
}

// A page of running text, in the face and size of the performer's page or larger.
void paintText(QPainter& painter, const QRectF& page, const QString& html, qreal textMillimetres)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(painter.device());
    QFont text = gothicFont(12);
    text.setPixelSize(int(std::lround(millimetres(*painter.device(), textMillimetres))));
    document.setDefaultFont(text);
    document.setDocumentMargin(0);
    document.setTextWidth(page.width());
    document.setHtml(html);
    painter.save();
    painter.translate(page.topLeft());
    document.drawContents(&painter, QRectF(QPointF(), page.size()));
    painter.restore();
}

void paintNotes(QPainter& painter, const QRectF& page, const CardPrintChoices& choices)
{
    const QString heading = headingColour(choices);
    paintText(painter, page,
        choices.dotCards ? dotNotes(choices.cardCount, heading) : performerNotes(choices.cardCount, heading),
        4.2);
}

// Whether a document laid out fits `room`: not taller, no line wider, and no line
// broken inside a word, which Qt does where a word is wider than its line or its
// table cell (the joiners stand between the letters of a word).
bool fitsWhole(const QTextDocument& document, const QSizeF& room)
{
    if (document.size().height() > room.height() || document.idealWidth() > room.width())
        return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QString text = block.text();
        for (int line = 1; layout && line < layout->lineCount(); ++line) {
            const int start = layout->lineAt(line).textStart();
            if ((start < text.size() && text[start] == QChar(kWordJoiner))
                || (start > 0 && text[start - 1] == QChar(kWordJoiner)))
                return false;
        }
    }
    return true;
}

// The rules for the children in the room they have, a sheet of their own or the
// part of the last sheet of cards left empty: the largest text, up to that of a
// page of its own, that fits the room, with no word wider than a line.
void paintRules(QPainter& painter, const QRectF& room, const CardPrintChoices& choices)
{
    QPaintDevice& device = *painter.device();
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setTextWidth(room.width());
    QFont text = gothicFont(12);
    const auto layOut = [&](RulesShape shape, int pixels) {
        text.setPixelSize(pixels);
        document.setDefaultFont(text);
        document.setHtml(takeHomeRules(choices.cardCount, choices.dotCards, exampleNumber(choices.cardCount),
            shape, headingColour(choices)));
    };
    // The text above the table or beside it, whichever lets it be larger. Found
    // once for a room: every copy of a job has the same.
    struct Fitted
    {
        RulesShape shape;
        int pixels;
    };
    static QHash<QString, Fitted> fitted;
    const QString key = QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(choices.cardCount)
                            .arg(choices.dotCards)
                            .arg(room.width())
                            .arg(room.height())
                            .arg(device.logicalDpiY());
    if (!fitted.contains(key)) {
        const int smallest = int(std::lround(millimetres(device, 2)));
        Fitted best { RulesShape::Upright, smallest };
        for (RulesShape shape : { RulesShape::Upright, RulesShape::Wide }) {
            for (qreal size = millimetres(device, 6); size > best.pixels; size *= 0.95) {
                layOut(shape, int(std::lround(size)));
                if (fitsWhole(document, room.size())) {
                    best = { shape, int(std::lround(size)) };
                    break;
                }
            }
        }
        fitted.insert(key, best);
    }
    layOut(fitted[key].shape, fitted[key].pixels);
    painter.save();
    painter.translate(room.topLeft());
    document.drawContents(&painter, QRectF(QPointF(), room.size()));
    painter.restore();
}

// The answer key holds 64 numbers a page, in two columns of rows.
constexpr int kAnswersPerPage = 64;

int answerKeyPages(int cardCount)
{
    return (deckLargestNumber(cardCount) + kAnswersPerPage - 1) / kAnswersPerPage;
}

// Every number of the set in a row, with the names of the cards it is on in
// columns of their own, the largest card's first, so that each name stands over
// its binary digit at the row's end.
void paintAnswerKey(QPainter& painter, const QRectF& page, const CardPrintChoices& choices, int keyPage)
{
    const QPaintDevice& device = *painter.device();
    const int cards = choices.cardCount;
    const int largest = deckLargestNumber(cards);
    const int first = keyPage * kAnswersPerPage + 1;
    const int last = std::min(largest, first + kAnswersPerPage - 1);
    const int rowsPerColumn = (last - first + 2) / 2;
    const QColor ink(headingColour(choices));

    const qreal band = millimetres(device, 16);
    painter.setPen(ink);
    painter.setFont(ofPixelSize(gothicFont(12), millimetres(device, 8)));
    QString heading = QStringLiteral("こたえの ひょう（1〜%1）").arg(largest);
    if (answerKeyPages(cards) > 1)
        heading += QStringLiteral("  %1 / %2").arg(keyPage + 1).arg(answerKeyPages(cards));
    painter.drawText(
        QRectF(page.left(), page.top(), page.width(), band), Qt::AlignLeft | Qt::AlignTop, heading);

    // Columns in units: the number, one for each card, the binary digits.
    const qreal digitsUnits = 0.62 * cards + 1;
    const qreal units = 2 + cards + digitsUnits;
    const qreal gap = millimetres(device, 8);
    const qreal columnWidth = (page.width() - gap) / 2;
    const qreal unit = columnWidth / units;
    const qreal rowHeight = std::min((page.height() - band) / (rowsPerColumn + 1), millimetres(device, 11));
    const QFont font = ofPixelSize(gothicFont(12), std::min(rowHeight * 0.6, unit * 0.75));
    painter.setFont(font);
    const qreal line = std::max<qreal>(1, millimetres(device, 0.25));

    for (int column = 0; column < 2; ++column) {
        const int from = first + column * rowsPerColumn;
        const int to = std::min(last, from + rowsPerColumn - 1);
        if (from > to)
            continue;
        const qreal left = page.left() + column * (columnWidth + gap);
        for (int row = 0; row <= to - from + 1; ++row) {
            const qreal top = page.top() + band + row * rowHeight;
            const int number = from + row - 1;
            QStringList cells { row == 0 ? QStringLiteral("数") : QString::number(number) };
            for (int card = cards; card >= 1; --card) {
                const bool on = row == 0 || (number & cardWeight(card)) != 0;
                cells << (on ? QString::fromUtf8(cardCaption(card)) : QString());
            }
            cells << (row == 0 ? QStringLiteral("2しん数") : binaryDigits(number, cards));
            qreal x = left;
            for (int cell = 0; cell < int(cells.size()); ++cell) {
                const qreal width = unit * (cell == 0 ? 2 : cell == int(cells.size()) - 1 ? digitsUnits : 1);
                const QRectF box(x, top, width, rowHeight);
                painter.setPen(QPen(ink, line));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
                painter.drawText(box, Qt::AlignCenter, cells[cell]);
                x += width;
            }
        }
    }
}

// What a sheet of the set holds: cards, counted from 0, or a page after them.
enum class SheetKind { Cards, Rules, AnswerKey, Notes };

struct SheetContent
{
    SheetKind kind = SheetKind::Cards;
    int index = 0; // the card sheet or the answer key's page, from 0
};

int cardSheets(const CardPrintChoices& choices)
{
    const int perSheet = std::max(1, choices.cardsPerSheet);
    return (choices.cardCount + perSheet - 1) / perSheet;
}

// Where the rules go on the last sheet of cards when it has room: the lower half
// when that is empty (five or seven cards two a sheet, five or six four a sheet),
// else the last quarter (seven four a sheet); nowhere when the cards fill it.
enum class RulesRoom { None, LowerHalf, LastQuarter };

RulesRoom rulesRoom(const CardPrintChoices& choices)
{
    if (!choices.rulesPage || choices.cardsPerSheet < 2)
        return RulesRoom::None;
    const int onLast = choices.cardCount - (cardSheets(choices) - 1) * choices.cardsPerSheet;
    if (onLast <= choices.cardsPerSheet / 2)
        return RulesRoom::LowerHalf;
    return onLast < choices.cardsPerSheet ? RulesRoom::LastQuarter : RulesRoom::None;
}

// The sheets each copy holds: the cards and the rules. The others are the teacher's.
int childrensSheets(const CardPrintChoices& choices)
{
    return cardSheets(choices) + (choices.rulesPage && rulesRoom(choices) == RulesRoom::None ? 1 : 0);
}

SheetContent contentOf(const CardPrintChoices& choices, int sheet)
{
    int index = sheet - 1;
    if (index < cardSheets(choices))
        return { SheetKind::Cards, index };
    index -= cardSheets(choices);
    if (choices.rulesPage && rulesRoom(choices) == RulesRoom::None && index-- == 0)
        return { SheetKind::Rules, 0 };
    if (choices.answerKey) {
        if (index < answerKeyPages(choices.cardCount))
            return { SheetKind::AnswerKey, index };
        index -= answerKeyPages(choices.cardCount);
    }
    return { SheetKind::Notes, 0 };
}

void paintSheet(QPainter& painter, const QRectF& page, const CardPrintChoices& choices, int sheet)
{
    const SheetContent content = contentOf(choices, sheet);
    switch (content.kind) {
    case SheetKind::Rules:
        paintRules(painter, page, choices);
        return;
    case SheetKind::AnswerKey:
        paintAnswerKey(painter, page, choices, content.index);
        return;
    case SheetKind::Notes:
        paintNotes(painter, page, choices);
        return;
    case SheetKind::Cards:
        break;
    }
    const Inks inks = inksFor(choices.colours);
    const std::vector<QRectF> places = cardPlaces(*painter.device(), page, choices.cardsPerSheet);
    const int first = content.index * choices.cardsPerSheet + 1;
    std::array<bool, 4> used {};
    for (int place = 0; place < int(places.size()) && first + place <= choices.cardCount; ++place) {
        const QRectF& at = places[std::size_t(place)];
        if (choices.dotCards)
            paintDotCard(painter, at, choices.cardCount, first + place, inks);
        else
            paintNumberCard(painter, at, choices.cardCount, first + place, inks);
        used[std::size_t(place)] = true;
    }
    // The rules in the room the last sheet of cards leaves, cut off as a card is.
    const bool lastCards = content.index == cardSheets(choices) - 1;
    const RulesRoom room = lastCards ? rulesRoom(choices) : RulesRoom::None;
    if (room == RulesRoom::LowerHalf) {
        paintRules(painter, places[places.size() / 2] | places.back(), choices);
        for (std::size_t place = places.size() / 2; place < places.size(); ++place)
            used[place] = true;
    } else if (room == RulesRoom::LastQuarter) {
        paintRules(painter, places.back(), choices);
        used[places.size() - 1] = true;
    }
    paintCutMarks(painter, page, choices.cardsPerSheet, used, room == RulesRoom::LowerHalf, inks);
}

bool isLayout(int cardsPerSheet)
{
    return cardsPerSheet == 1 || cardsPerSheet == 2 || cardsPerSheet == 4;
}

} // namespace

QList<QPageSize::PageSizeId> cardPapers()
{
    return { QPageSize::A4, QPageSize::JisB5, QPageSize::JisB4, QPageSize::A3, QPageSize::Letter };
}

QString paperName(QPageSize::PageSizeId paper)
{
    switch (paper) {
    case QPageSize::JisB5:
        return QStringLiteral("B5");
    case QPageSize::JisB4:
        return QStringLiteral("B4");
    case QPageSize::Letter:
        return QStringLiteral("Letter");
    default:
        return QPageSize::name(paper);
    }
}

int sheetCount(const CardPrintChoices& choices)
{
    return childrensSheets(choices) + (choices.answerKey ? answerKeyPages(choices.cardCount) : 0)
        + (choices.performerPage ? 1 : 0);
}

bool inEveryCopy(const CardPrintChoices& choices, int sheet)
{
    return sheet >= 1 && sheet <= childrensSheets(choices);
}

std::vector<int> sheetOrder(const CardPrintChoices& choices)
{
    const int count = sheetCount(choices);
    const bool whole = choices.firstSheet == 0 && choices.lastSheet == 0;
    const int first = whole ? 1 : std::max(1, choices.firstSheet);
    const int last = whole ? count : std::min(count, choices.lastSheet);
    std::vector<int> copied;
    std::vector<int> once;
    for (int sheet = first; sheet <= last; ++sheet)
        (inEveryCopy(choices, sheet) ? copied : once).push_back(sheet);
    const int copies = std::max(1, choices.copies);
    std::vector<int> order;
    if (choices.collateCopies) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), copied.begin(), copied.end());
    } else {
        for (int sheet : copied)
            order.insert(order.end(), std::size_t(copies), sheet);
    }
    order.insert(order.end(), once.begin(), once.end());
    // Last first is the whole job turned round, so that a printer that stacks its
    // sheets face up gives them in the order of the job.
    if (choices.lastSheetFirst)
        std::reverse(order.begin(), order.end());
    return order;
}

void preparePages(QPagedPaintDevice& device, const CardPrintChoices& choices)
{
    device.setPageSize(choices.paper);
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageMargins(
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter);
}

QString paintCardPages(
    QPagedPaintDevice& device, const CardPrintChoices& choices, const SheetPainted& painted)
{
    if (!isDeckSize(choices.cardCount)) {
        QStringList sets;
        for (int cards = kSmallestDeck; cards <= kLargestDeck; ++cards)
            sets << QString::number(cards);
        return QStringLiteral("カードの枚数は %1 のどれかです。").arg(sets.join(QStringLiteral("、")));
    }
    if (!isLayout(choices.cardsPerSheet))
        return QStringLiteral("一枚の紙に並べるカードは 1、2、4 枚のどれかです。");
    const std::vector<int> order = sheetOrder(choices);
    if (order.empty()) {
        return QStringLiteral("選んだページがありません。ページは 1 から %1 までです。")
            .arg(sheetCount(choices));
    }
    // Short of memory, the painter is let go, not destroyed: its destructor would
    // finish the document, and Qt's PDF engine does that without checking its
    // allocations.
    auto owned = std::make_unique<QPainter>();
    QPainter& painter = *owned;
    if (!painter.begin(&device))
        return QStringLiteral("印刷を始められません。");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(0, 0, device.width(), device.height());
    const int total = int(order.size());
    try {
        for (int i = 0; i < total; ++i) {
            if (i > 0 && !device.newPage()) {
                painter.end();
                return QStringLiteral("%1 ページ目を始められません。").arg(i + 1);
            }
            paintSheet(painter, page, choices, order[std::size_t(i)]);
            if (painted && !painted(i + 1, total))
                break;
        }
    } catch (const std::bad_alloc&) {
        static_cast<void>(owned.release());
        throw;
    }
    if (!painter.end())
        return QStringLiteral("印刷を終えられません。");
    return {};
}

} // namespace suujimikke
