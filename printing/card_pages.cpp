#include "printing/card_pages.h"

#include "core/decks.h"
#include "widgets/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextDocument>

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
    painter.drawText(tab, Qt::AlignCenter, cardCaption(card));

    const QRectF rest = band.adjusted(tab.width() + height * 0.25, 0, 0, 0);
    painter.setFont(ofPixelSize(gothicFont(12), height * 0.5));
    painter.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, cardReading(card));
    painter.setFont(ofPixelSize(gothicFont(12), height * 0.4));
    painter.drawText(
        rest, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1〜%1").arg(DeckLargestNumber(cardCount)));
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

    const std::vector<int> numbers = DeckCardNumbers(cardCount, card);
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

    const int fullest = 1 << (cardCount - 1);
    const QSize fullestGrid = gridFor(fullest, field.size());
    const qreal pitch = std::min(field.width() / fullestGrid.width(), field.height() / fullestGrid.height());
    const int dots = CardWeight(card);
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

// Dashed lines through the gutters, from edge to edge of the paper, where the
// sheet is cut into its cards.
void paintCutMarks(QPainter& painter, const QRectF& page, int cardsPerSheet, const Inks& inks)
{
    if (cardsPerSheet == 1)
        return;
    const QPaintDevice& device = *painter.device();
    const qreal margin = millimetres(device, kMarginMillimetres);
    QPen pen(inks.cut, std::max<qreal>(1, millimetres(device, 0.3)));
    pen.setDashPattern({ 8, 5 });
    painter.setPen(pen);
    const qreal middleY = page.center().y();
    painter.drawLine(QPointF(page.left() - margin, middleY), QPointF(page.right() + margin, middleY));
    if (cardsPerSheet == 4) {
        const qreal middleX = page.center().x();
        painter.drawLine(QPointF(middleX, page.top() - margin), QPointF(middleX, page.bottom() + margin));
    }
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

QString cardsOf(int number)
{
    QStringList cards;
    for (int weight : WeightsOf(number)) {
        int card = 1;
        while (CardWeight(card) != weight)
            ++card;
        cards << QStringLiteral("「%1」").arg(cardCaption(card));
    }
    return cards.join(QStringLiteral("・"));
}

QString sumOf(int number)
{
    QStringList weights;
    for (int weight : WeightsOf(number))
        weights << QString::number(weight);
    return weights.join(QStringLiteral(" + "));
}

QString cardTable(int cardCount, const QString& second)
{
    QStringList captions;
    QStringList readings;
    QStringList weights;
    for (int card = 1; card <= cardCount; ++card) {
        captions << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>").arg(cardCaption(card));
        readings << QStringLiteral("<td align=\"center\">%1</td>").arg(cardReading(card));
        weights << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>").arg(CardWeight(card));
    }
    return QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
        "<tr><td>カード</td>%1</tr><tr><td>読み方</td>%2</tr><tr><td>%3</td>%4</tr></table>")
        .arg(captions.join(QString()), readings.join(QString()), second, weights.join(QString()));
}

QString performerNotes(int cardCount, const QString& heading)
{
    const int largest = DeckLargestNumber(cardCount);
    const int example = exampleNumber(cardCount);
    return QStringLiteral(
        "<h1 style=\"color:%1\">カードで数を当てるには</h1>"
        "<p>%2 枚のカード（どれにも「1〜%3」と書いてあります）で、1 から %3 までの数が当てられます。</p>"
        "<h2 style=\"color:%1\">やり方</h2>"
        "<ol>"
        "<li>相手に 1 から %3 までの数を一つ、心の中で決めてもらいます。年齢や誕生日の日にちなど。</li>"
        "<li>カードを一枚ずつ見せて、「あなたの数はこのカードにある？ ない？」と聞きます。"
        "見せる順番は自由です。</li>"
        "<li>「ある」と答えたカードの、左上の数（そのカードでいちばん小さい数）を足していきます。</li>"
        "<li>全部のカードを見せ終わったときの合計が、相手の数です。</li>"
        "</ol>"
        "%4"
        "<p>例：相手の数が %5 なら、「ある」と答えるのは %6 のカードです。%7 = %5。</p>"
        "<p>合計が 0 のとき（どのカードも「ない」）は、相手の数が 1 から %3 の中にないか、"
        "どこかで答えが違っています。数を確かめて、もう一度はじめから聞きましょう。</p>"
        "<h2 style=\"color:%1\">なぜ当たるのか</h2>"
        "<p>どの数も、1、2、4、8、16…の中からいくつかを一回ずつ選んで足す方法が、ちょうど一通りあります"
        "（2 進数）。それぞれのカードには、その足し算に自分の左上の数を使う数だけが書いてあります。"
        "だから「ある」のカードの左上の数を足すと、相手の数に戻るのです。</p>"
        "<h2 style=\"color:%1\">上手に見せるコツ</h2>"
        "<ul>"
        "<li>足し算は頭の中で、カードを見せながら少しずつ。</li>"
        "<li>当てたら、「ある」と答えたカードのどれにも答えの数が書いてあることを見せると、"
        "驚きがもう一度やってきます。</li>"
        "<li>しかけを教えるときは、「ある」を 1、「ない」を 0 と書き、大きいカードから並べてみましょう。"
        "それが相手の数の 2 進数です。</li>"
        "</ul>")
        .arg(heading)
        .arg(cardCount)
        .arg(largest)
        .arg(cardTable(cardCount, QStringLiteral("左上の数")))
        .arg(example)
        .arg(cardsOf(example), sumOf(example));
}

QString dotNotes(int cardCount, const QString& heading)
{
    const int largest = DeckLargestNumber(cardCount);
    const int example = exampleNumber(cardCount);
    QStringList fromLargest;
    for (int card = cardCount; card >= 1; --card)
        fromLargest << QString::number(CardWeight(card));
    return QStringLiteral("<h1 style=\"color:%1\">点のカードで 2 進数</h1>"
                          "<p>%2 枚のカードの点は 1、2、4、8…と、一枚ごとに倍になります。"
                          "数のカードと同じく、壱 は 1、弐 は 2、参 は 4…です。</p>"
                          "%3"
                          "<h2 style=\"color:%1\">使い方</h2>"
                          "<ol>"
                          "<li>カードを点の多い順に、左から並べます：%4。</li>"
                          "<li>表に向けたカードは 1、裏返したカードは 0 です。</li>"
                          "<li>表のカードの点を数えると、その 1 と 0 の並び（2 進数）が表す数になります。"
                          "1 から %5 までのどの数も、ちょうど一通りに表せます。</li>"
                          "</ol>"
                          "<p>例：%6 は %7 のカードを表にして、%8 = %6。</p>"
                          "<h2 style=\"color:%1\">数当てとのつながり</h2>"
                          "<p>数のカードの「ある」は、点のカードの「表」と同じです。"
                          "相手の数が書いてあるカードだけを表にすると、点の合計が相手の数になります。</p>")
        .arg(heading)
        .arg(cardCount)
        .arg(cardTable(cardCount, QStringLiteral("点の数")))
        .arg(fromLargest.join(QStringLiteral("・")))
        .arg(largest)
        .arg(example)
        .arg(cardsOf(example), sumOf(example));
}

void paintNotes(QPainter& painter, const QRectF& page, const CardPrintChoices& choices)
{
    const QString heading = choices.colours == CardColours::InkSaving
        ? QStringLiteral("#000000")
        : inksFor(choices.colours).caption.name();
    QTextDocument notes;
    notes.documentLayout()->setPaintDevice(painter.device());
    QFont text = gothicFont(12);
    text.setPixelSize(int(std::lround(millimetres(*painter.device(), 4.2))));
    notes.setDefaultFont(text);
    notes.setDocumentMargin(0);
    notes.setTextWidth(page.width());
    notes.setHtml(
        choices.dotCards ? dotNotes(choices.cardCount, heading) : performerNotes(choices.cardCount, heading));
    painter.save();
    painter.translate(page.topLeft());
    notes.drawContents(&painter, QRectF(QPointF(), page.size()));
    painter.restore();
}

void paintSheet(QPainter& painter, const QRectF& page, const CardPrintChoices& choices, int sheet)
{
    if (sheet == sheetCount(choices)) {
        paintNotes(painter, page, choices);
        return;
    }
    const Inks inks = inksFor(choices.colours);
    const std::vector<QRectF> places = cardPlaces(*painter.device(), page, choices.cardsPerSheet);
    const int first = (sheet - 1) * choices.cardsPerSheet + 1;
    for (int i = 0; i < int(places.size()) && first + i <= choices.cardCount; ++i) {
        if (choices.dotCards)
            paintDotCard(painter, places[std::size_t(i)], choices.cardCount, first + i, inks);
        else
            paintNumberCard(painter, places[std::size_t(i)], choices.cardCount, first + i, inks);
    }
    paintCutMarks(painter, page, choices.cardsPerSheet, inks);
}

bool isLayout(int cardsPerSheet)
{
    return cardsPerSheet == 1 || cardsPerSheet == 2 || cardsPerSheet == 4;
}

} // namespace

QString cardCaption(int card)
{
    if (card < 1 || card > int(kCardCaptions.size()))
        return {};
    return QString::fromUtf8(kCardCaptions[std::size_t(card - 1)]);
}

QString cardReading(int card)
{
    if (card < 1 || card > int(kCardReadings.size()))
        return {};
    return QString::fromUtf8(kCardReadings[std::size_t(card - 1)]);
}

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
    const int perSheet = std::max(1, choices.cardsPerSheet);
    return (choices.cardCount + perSheet - 1) / perSheet + 1;
}

std::vector<int> sheetOrder(const CardPrintChoices& choices)
{
    const int count = sheetCount(choices);
    const bool whole = choices.firstSheet == 0 && choices.lastSheet == 0;
    const int first = whole ? 1 : std::max(1, choices.firstSheet);
    const int last = whole ? count : std::min(count, choices.lastSheet);
    std::vector<int> run;
    for (int sheet = first; sheet <= last; ++sheet)
        run.push_back(sheet);
    if (choices.lastSheetFirst)
        std::reverse(run.begin(), run.end());
    const int copies = std::max(1, choices.copies);
    std::vector<int> order;
    if (choices.collateCopies) {
        for (int copy = 0; copy < copies; ++copy)
            order.insert(order.end(), run.begin(), run.end());
    } else {
        for (int sheet : run)
            order.insert(order.end(), std::size_t(copies), sheet);
    }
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

QString paintCardPages(QPagedPaintDevice& device, const CardPrintChoices& choices)
{
    if (!IsDeckSize(choices.cardCount))
        return QStringLiteral("カードの枚数は 5、6、7 のどれかです。");
    if (!isLayout(choices.cardsPerSheet))
        return QStringLiteral("一枚の紙に並べるカードは 1、2、4 枚のどれかです。");
    const std::vector<int> order = sheetOrder(choices);
    if (order.empty()) {
        return QStringLiteral("選んだページがありません。ページは 1 から %1 までです。")
            .arg(sheetCount(choices));
    }
    // Qt's PDF engine does not check every allocation while it finishes a document
    // (it embeds the fonts then): short of memory there, it crashes. Room kept from
    // before the drawing and given back just before the end lets the end run, both
    // after a drawing that completed and after one that stopped for want of memory.
    // Should the end itself run out of memory, the painter is let go, not destroyed:
    // its destructor would try the same end again.
    // Fontconfig, asked for a font while memory is short, crashes too; so the room
    // the drawing may take, generously, is asked for once before it starts, and a
    // program short of it stops here, with the report of memory that ran out.
    constexpr std::size_t kRoomPerSheet = 8 * 1024 * 1024;
    constexpr std::size_t kRoomToEnd = 32 * 1024 * 1024;
    delete[] new char[kRoomToEnd + kRoomPerSheet * order.size()];
    std::unique_ptr<char[]> roomToEnd(new char[kRoomToEnd]);
    auto painter = std::make_unique<QPainter>();
    const auto end = [&] {
        roomToEnd.reset();
        try {
            return painter->end();
        } catch (const std::bad_alloc&) {
            static_cast<void>(painter.release());
            throw;
        }
    };
    if (!painter->begin(&device))
        return QStringLiteral("印刷を始められません。");
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(0, 0, device.width(), device.height());
    try {
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && !device.newPage()) {
                end();
                return QStringLiteral("%1 ページ目を始められません。").arg(i + 1);
            }
            paintSheet(*painter, page, choices, order[i]);
        }
    } catch (const std::bad_alloc&) {
        end();
        throw;
    }
    if (!end())
        return QStringLiteral("印刷を終えられません。");
    return {};
}

} // namespace suujimikke
