#include "printing/card_pages.h"

#include "core/decks.h"
#include "widgets/fonts.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>

namespace suujimikke {

namespace {

// The colours of the cards on screen: red cells with bright green figures in a
// green grid panel, dark green captions on light grey tabs.
const QColor kCellRed(0xFF, 0x00, 0x00);
const QColor kFigureGreen(0x00, 0xFF, 0x00);
const QColor kGridGreen(0x00, 0x80, 0x00);
const QColor kCaptionGreen(0x00, 0x40, 0x00);
const QColor kTabGrey(0xC0, 0xC0, 0xC0);

constexpr std::array<const char*, 7> kCaptions { "壱", "弐", "参", "四", "五", "六", "七" };

constexpr double kMarginMillimetres = 15;

// Device units for a length on paper.
qreal millimetres(const QPaintDevice& device, qreal length)
{
    return length * device.logicalDpiY() / 25.4;
}

QFont brushOfHeight(qreal pixels)
{
    QFont font = brushFont(12, false);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    return font;
}

// A filled area in colour; in ink-saving black on white, only its outline.
void drawArea(QPainter& painter, const QRectF& area, bool inkSaving, qreal outline, const QColor& fill)
{
    if (inkSaving) {
        painter.setPen(QPen(Qt::black, outline));
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
    }
    painter.drawRect(area);
}

void paintCaption(QPainter& painter, const QRectF& band, int card, bool inkSaving)
{
    const qreal height = band.height();
    QRectF tab(0, 0, height * 1.5, height);
    tab.moveCenter(band.center());
    const qreal line = std::max<qreal>(1, millimetres(*painter.device(), 0.4));
    drawArea(painter, tab, inkSaving, line, kTabGrey);
    painter.setFont(brushOfHeight(height * 0.7));
    painter.setPen(inkSaving ? QColor(Qt::black) : kCaptionGreen);
    painter.drawText(tab, Qt::AlignCenter, cardCaption(card));
}

void paintGrid(QPainter& painter, const QRectF& area, const std::vector<int>& numbers, bool inkSaving)
{
    const QSize grid = cardGrid(int(numbers.size()));
    // Square cells as large as the area allows, in a panel with a border of a
    // fifth of a cell, centred.
    const qreal border = 0.2;
    const qreal cell
        = std::min(area.width() / (grid.width() + 2 * border), area.height() / (grid.height() + 2 * border));
    QRectF panel(0, 0, cell * (grid.width() + 2 * border), cell * (grid.height() + 2 * border));
    panel.moveCenter(area.center());
    panel.moveTop(area.top());

    const qreal line = std::max<qreal>(1, millimetres(*painter.device(), 0.35));
    const qreal gap = cell * 0.06;
    drawArea(painter, panel, inkSaving, line * 2, kGridGreen);

    // One size for every figure of the card, the widest number fitting its cell.
    const qreal inner = cell - 2 * gap;
    QFont figures = brushOfHeight(inner * 0.5);
    const QString widest = QString::number(numbers.back());
    const qreal width = QFontMetricsF(figures, painter.device()).horizontalAdvance(widest);
    if (width > inner * 0.8)
        figures = brushOfHeight(inner * 0.5 * inner * 0.8 / width);
    painter.setFont(figures);

    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int row = int(i) / grid.width();
        const int column = int(i) % grid.width();
        const QRectF box(panel.left() + cell * (border + column) + gap,
            panel.top() + cell * (border + row) + gap, inner, inner);
        drawArea(painter, box, inkSaving, line, kCellRed);
        painter.setPen(inkSaving ? QColor(Qt::black) : kFigureGreen);
        painter.drawText(box, Qt::AlignCenter, QString::number(numbers[i]));
    }
}

void paintCard(QPainter& painter, const QRectF& page, int cardCount, int card, bool inkSaving)
{
    const qreal band = std::min(page.height() * 0.14, millimetres(*painter.device(), 32));
    paintCaption(painter, QRectF(page.left(), page.top(), page.width(), band), card, inkSaving);
    const qreal gap = millimetres(*painter.device(), 8);
    paintGrid(painter, page.adjusted(0, band + gap, 0, 0), DeckCardNumbers(cardCount, card), inkSaving);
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

QString performerNotes(int cardCount, bool inkSaving)
{
    const int largest = DeckLargestNumber(cardCount);
    QStringList captions;
    QStringList weights;
    for (int card = 1; card <= cardCount; ++card) {
        captions << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>").arg(cardCaption(card));
        weights << QStringLiteral("<td align=\"center\">&nbsp;%1&nbsp;</td>").arg(1 << (card - 1));
    }
    const int example = exampleNumber(cardCount);
    QStringList exampleCards;
    QStringList exampleSum;
    for (int weight : WeightsOf(example)) {
        int card = 1;
        while ((1 << (card - 1)) != weight)
            ++card;
        exampleCards << QStringLiteral("「%1」").arg(cardCaption(card));
        exampleSum << QString::number(weight);
    }
    const QString heading = inkSaving ? QStringLiteral("#000000") : kCaptionGreen.name();
    return QStringLiteral(
        "<h1 style=\"color:%1\">カードで数を当てるには</h1>"
        "<p>%2 枚のカードで、1 から %3 までの数が当てられます。</p>"
        "<h2 style=\"color:%1\">やり方</h2>"
        "<ol>"
        "<li>相手に 1 から %3 までの数を一つ、心の中で決めてもらいます。年齢や誕生日の日にちなど。</li>"
        "<li>カードを一枚ずつ見せて、「あなたの数はこのカードにある？ ない？」と聞きます。"
        "見せる順番は自由です。</li>"
        "<li>「ある」と答えたカードの、左上の数（そのカードでいちばん小さい数）を足していきます。</li>"
        "<li>全部のカードを見せ終わったときの合計が、相手の数です。</li>"
        "</ol>"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
        "<tr><td>カード</td>%4</tr><tr><td>左上の数</td>%5</tr></table>"
        "<p>例：相手の数が %6 なら、「ある」と答えるのは %7 のカードです。%8 = %6。</p>"
        "<h2 style=\"color:%1\">なぜ当たるのか</h2>"
        "<p>どの数も、1、2、4、8、16…の中からいくつかを一回ずつ選んで足す方法が、ちょうど一通りあります"
        "（2 進数）。それぞれのカードには、その足し算に自分の左上の数を使う数だけが書いてあります。"
        "だから「ある」のカードの左上の数を足すと、相手の数に戻るのです。</p>"
        "<h2 style=\"color:%1\">上手に見せるコツ</h2>"
        "<ul>"
        "<li>足し算は頭の中で、カードを見せながら少しずつ。</li>"
        "<li>当てたら、どのカードにも答えが書いてあったことを見せると、驚きがもう一度やってきます。</li>"
        "<li>しかけを教えるときは、「ある」を 1、「ない」を 0 と書き、大きいカードから並べてみましょう。"
        "それが相手の数の 2 進数です。</li>"
        "</ul>")
        .arg(heading)
        .arg(cardCount)
        .arg(largest)
        .arg(captions.join(QString()), weights.join(QString()))
        .arg(example)
        .arg(exampleCards.join(QStringLiteral("・")), exampleSum.join(QStringLiteral(" + ")));
}

void paintPerformerNotes(QPainter& painter, const QRectF& page, int cardCount, bool inkSaving)
{
    QTextDocument notes;
    notes.documentLayout()->setPaintDevice(painter.device());
    QFont text = gothicFont(12);
    text.setPixelSize(int(std::lround(millimetres(*painter.device(), 4.2))));
    notes.setDefaultFont(text);
    notes.setDocumentMargin(0);
    notes.setTextWidth(page.width());
    notes.setHtml(performerNotes(cardCount, inkSaving));
    painter.save();
    painter.translate(page.topLeft());
    notes.drawContents(&painter, QRectF(QPointF(), page.size()));
    painter.restore();
}

} // namespace

QSize cardGrid(int numbersPerCard)
{
    const int columns = numbersPerCard <= 32 ? 4 : 8;
    return QSize(columns, (numbersPerCard + columns - 1) / columns);
}

QString cardCaption(int card)
{
    if (card < 1 || card > int(kCaptions.size()))
        return {};
    return QString::fromUtf8(kCaptions[std::size_t(card - 1)]);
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
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("印刷を始められません。");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF page(0, 0, device.width(), device.height());
    for (int card = 1; card <= choices.cardCount; ++card) {
        paintCard(painter, page, choices.cardCount, card, choices.inkSaving);
        if (!device.newPage()) {
            painter.end();
            return QStringLiteral("%1 ページ目を始められません。").arg(card + 1);
        }
    }
    paintPerformerNotes(painter, page, choices.cardCount, choices.inkSaving);
    if (!painter.end())
        return QStringLiteral("印刷を終えられません。");
    return {};
}

} // namespace suujimikke
