// The rules page the children take home with the paper cards, read back from the
// PDF as poppler-utils see it (pdfinfo, pdftotext with and without word boxes):
// true for the set printed, with no word broken across lines, and in the room the
// last sheet of cards leaves where it has one.
#include "printing/card_pdf.h"

#include <QFile>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "printing/take_home_rules.h"

using suujimikke::CardPrintChoices;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Text as it reads: no spaces, line ends or the invisible joiners.
QString bare(QString text)
{
    text.remove(QChar(0x2060));
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

struct Word
{
    QString text;
    QRectF box; // in points, from the page's top left
};

// The words of a page with their boxes, in the order the page draws them.
QList<Word> pageWords(const QString& pdf, int page, QSizeF* pageSize)
{
    const QString html = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
            QString::number(page), pdf, QStringLiteral("-") });
    const QRegularExpressionMatch size
        = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"")).match(html);
    *pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    QList<Word> words;
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch& found : word.globalMatch(html)) {
        words.append({ bare(found.captured(5)),
            QRectF(QPointF(found.captured(1).toDouble(), found.captured(2).toDouble()),
                QPointF(found.captured(3).toDouble(), found.captured(4).toDouble())) });
    }
    return words;
}

int pageCount(const QString& pdf)
{
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
        .match(run(QStringLiteral("pdfinfo"), { pdf }))
        .captured(1)
        .toInt();
}

} // namespace

class TestCardPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void rulesPageIsTrueForTheSet_data();
    void rulesPageIsTrueForTheSet();
    void rulesPageBreaksLinesOnlyBetweenWords_data();
    void rulesPageBreaksLinesOnlyBetweenWords();

private:
    QString printRules(int cards, int perSheet, bool dots, QPageSize::PageSizeId paper = QPageSize::A4);
    QTemporaryDir m_dir;
};

void TestCardPages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char* tool : { "pdfinfo", "pdftotext" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils is missing");
    }
}

// The cards and the rules alone, no teacher's page.
QString TestCardPages::printRules(int cards, int perSheet, bool dots, QPageSize::PageSizeId paper)
{
    CardPrintChoices choices;
    choices.cardCount = cards;
    choices.cardsPerSheet = perSheet;
    choices.dotCards = dots;
    choices.paper = QPageSize(paper);
    choices.rulesPage = true;
    choices.performerPage = false;
    const QString pdf
        = m_dir.filePath(QStringLiteral("rules-%1-%2-%3.pdf").arg(cards).arg(perSheet).arg(dots));
    const suujimikke::WriteFailure failure = suujimikke::writeCardsPdf(QFile::encodeName(pdf), choices);
    return failure.failed() ? QString() : pdf;
}

void TestCardPages::rulesPageIsTrueForTheSet_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("pages");
    // Where the rules are: the whole page inside its margins, the lower half of the
    // last sheet of cards, or its last quarter, as fractions of the page.
    QTest::addColumn<QRectF>("room");
    QTest::addColumn<QStringList>("facts");

    const QRectF whole(0, 0, 1, 1);
    const QRectF lowerHalf(0, 0.5, 1, 0.5);
    const QRectF lastQuarter(0.5, 0.5, 0.5, 0.5);
    const QStringList five { "5まいの カードで、1 から 31 までの かずを あてる",
        "壱（いち）は 1、弐（に）は 2、参（さん）は 4、四（よん）は 8、五（ご）は 16",
        "5まい ぜんぶ きいたら", "きめた かずが 21 なら、「ある」は 五（ご）・参（さん）・壱（いち）",
        "16 + 4 + 1 = 21" };
    const QStringList six { "6まいの カードで、1 から 63 までの かずを あてる",
        "壱（いち）は 1、弐（に）は 2、参（さん）は 4、四（よん）は 8、五（ご）は 16、六（ろく）は 32",
        "6まい ぜんぶ きいたら",
        "きめた かずが 45 なら、「ある」は 六（ろく）・四（よん）・参（さん）・壱（いち）",
        "32 + 8 + 4 + 1 = 45" };
    const QStringList seven { "7まいの カードで、1 から 127 までの かずを あてる",
        "五（ご）は 16、六（ろく）は 32、七（なな）は 64", "7まい ぜんぶ きいたら",
        "きめた かずが 100 なら、「ある」は 七（なな）・六（ろく）・参（さん）", "64 + 32 + 4 = 100" };
    const int a4 = QPageSize::A4;
    QTest::addRow("5 cards, 1 a sheet") << 5 << 1 << a4 << 6 << whole << five;
    QTest::addRow("6 cards, 1 a sheet") << 6 << 1 << a4 << 7 << whole << six;
    QTest::addRow("7 cards, 1 a sheet") << 7 << 1 << a4 << 8 << whole << seven;
    QTest::addRow("5 cards, 2 a sheet") << 5 << 2 << a4 << 3 << lowerHalf << five;
    QTest::addRow("6 cards, 2 a sheet") << 6 << 2 << a4 << 4 << whole << six;
    QTest::addRow("7 cards, 2 a sheet") << 7 << 2 << a4 << 4 << lowerHalf << seven;
    QTest::addRow("5 cards, 4 a sheet") << 5 << 4 << a4 << 2 << lowerHalf << five;
    QTest::addRow("6 cards, 4 a sheet") << 6 << 4 << a4 << 2 << lowerHalf << six;
    QTest::addRow("7 cards, 4 a sheet") << 7 << 4 << a4 << 2 << lastQuarter << seven;
    // The smallest room there is: a quarter of B5.
    QTest::addRow("7 cards, 4 a sheet, B5") << 7 << 4 << int(QPageSize::JisB5) << 2 << lastQuarter << seven;
}

// The page for the paper cards tells how two play with them, with the range, the
// count and the first numbers of the set printed, works one example through, and
// has the table to fill in; it asks for nothing the paper has not (no tab, no
// button, no answer that appears). Every word of it lies in its room: none over a
// card, none past the margins.
void TestCardPages::rulesPageIsTrueForTheSet()
{
    QFETCH(int, cards);
    QFETCH(int, perSheet);
    QFETCH(int, paper);
    QFETCH(int, pages);
    QFETCH(QRectF, room);
    QFETCH(QStringList, facts);
    const QString pdf = printRules(cards, perSheet, false, QPageSize::PageSizeId(paper));
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pageCount(pdf), pages);

    QSizeF size;
    const QList<Word> all = pageWords(pdf, pages, &size);
    // 15 mm margins, and a little for the ink of a glyph beyond its box.
    const qreal margin = 15 / 25.4 * 72 - 1;
    const QRectF printable(margin, margin, size.width() - 2 * margin, size.height() - 2 * margin);
    const QRectF inRoom(printable.left() + room.left() * printable.width() - 1,
        printable.top() + room.top() * printable.height() - 1, room.width() * printable.width() + 2,
        room.height() * printable.height() + 2);
    // The rules' words are those in their room: the cards leave it empty. A word
    // that ran over would lie past the margins, or across the room's edge.
    QString text;
    for (const Word& word : all) {
        QVERIFY2(printable.contains(word.box),
            qPrintable(QStringLiteral("「%1」 lies past the margins").arg(word.text)));
        QVERIFY2(inRoom.contains(word.box) || !inRoom.intersects(word.box),
            qPrintable(QStringLiteral("「%1」 lies across the edge of the rules' room").arg(word.text)));
        if (inRoom.contains(word.box))
            text += word.text;
    }
    QVERIFY2(text.startsWith(QStringLiteral("あそびかた")), qPrintable(text));
    for (const QString& fact : facts)
        QVERIFY2(text.contains(bare(fact)), qPrintable(fact + QStringLiteral(" | ") + text));
    for (const char* heading : { "カード", "ある／ない", "1／0", "たすかず", "あわせて" })
        QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
    for (const char* screenOnly : { "探索", "おして", "みぎうえ", "戻る", "でるよ" })
        QVERIFY2(!text.contains(QString::fromUtf8(screenOnly)), screenOnly);
}

void TestCardPages::rulesPageBreaksLinesOnlyBetweenWords_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<bool>("dots");
    for (int cards : { 5, 6, 7 }) {
        for (int perSheet : { 1, 2, 4 }) {
            for (bool dots : { false, true })
                QTest::addRow("%d %s cards, %d a sheet", cards, dots ? "dot" : "number", perSheet)
                    << cards << perSheet << dots;
        }
    }
}

// A line of the printed rules ends only where the words of the text allow: at a
// space, after 、 。 ！ ？ ：, or between two names in brackets; never inside a word
// (きめて|ね). Each printed line is found in the page's own text, and both its ends
// must fall on such a place.
void TestCardPages::rulesPageBreaksLinesOnlyBetweenWords()
{
    QFETCH(int, cards);
    QFETCH(int, perSheet);
    QFETCH(bool, dots);
    const QString pdf = printRules(cards, perSheet, dots);
    QVERIFY(!pdf.isEmpty());

    // The text as written, and where its lines may end, counted in its letters
    // without spaces.
    QTextDocument document;
    const int example = cards == 5 ? 21 : cards == 6 ? 45 : 100;
    document.setHtml(
        suujimikke::takeHomeRules(cards, dots, example, suujimikke::RulesShape::Upright, QString()));
    const QString written = document.toPlainText().remove(QChar(0x2060));
    QString letters;
    QList<bool> mayEnd { true };
    for (qsizetype i = 0; i < written.size(); ++i) {
        if (written[i].isSpace()) {
            mayEnd.last() = true;
            continue;
        }
        letters += written[i];
        const bool clause = QStringView(u"、。！？：").contains(written[i]);
        const bool names = written[i] == u'」' && i + 1 < written.size() && written[i + 1] == u'「';
        mayEnd << (clause || names);
    }

    const QString page = run(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(pageCount(pdf)), QStringLiteral("-l"),
            QString::number(pageCount(pdf)), pdf, QStringLiteral("-") });
    int checked = 0;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        // Without the number of a step, which is no letter of the text.
        const QString piece = bare(line).remove(QRegularExpression(QStringLiteral("^\\d+\\.")));
        // Short pieces (a table cell, a card's figure) could be found anywhere.
        if (piece.size() < 6 || !letters.contains(piece))
            continue;
        bool whole = false;
        for (qsizetype at = letters.indexOf(piece); at >= 0 && !whole; at = letters.indexOf(piece, at + 1))
            whole = mayEnd[at] && mayEnd[at + piece.size()];
        QVERIFY2(whole, qPrintable(QStringLiteral("a word broken at the line 「%1」").arg(line)));
        ++checked;
    }
    // The steps run over several lines in any room.
    QVERIFY2(checked >= 8, qPrintable(page));
}

QTEST_MAIN(TestCardPages)
#include "tst_card_pages.moc"
