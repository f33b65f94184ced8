// The real program on the command line, started with no display and no platform
// chosen: the PDF it writes is read back with poppler's tools, page by page. What
// the file system refuses it is shown through limits set in the child process.

#include "address_sanitizer.h"
#include "older_cards.h"

#include "printing/print_command.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Paper sizes in points as a PDF gives them: B5 and B4 are the Japanese sizes,
// 182 x 257 and 257 x 364 mm.
const QHash<QString, QSizeF> kPaperPoints { { "A4", { 595, 842 } }, { "B5", { 516, 729 } },
    { "B4", { 729, 1032 } }, { "A3", { 842, 1191 } }, { "Letter", { 612, 792 } } };

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// How the program is started, beyond its arguments: limits and closed streams
// set in the child just before it runs the program, as a shell's ulimit does.
struct Launch
{
    rlim_t fileSizeLimit = RLIM_INFINITY;
    bool fileSizeSignalIgnored = false;
    // Loads the failing painter, which makes memory run out at the N-th text drawn,
    // in a thread of its own if asked.
    int failAtText = 0;
    bool failInThread = false;
    rlim_t openFilesLimit = RLIM_INFINITY;
    bool outputClosed = false;
    QString outputFile;
    // A platform that always opens (offscreen), as a display does.
    bool display = false;
    // Started through the shell, for arguments that are not text.
    QString shellCommand;
    // No runtime folder given by the session, and this the temporary folder.
    QString withoutRuntimeFolderIn;
};

// Every entry below `root` with its type and, for a file, its bytes and
// permission bits: what a failed write must leave exactly as it was.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status {};
        QByteArray entry = "missing";
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0)
            entry = QByteArray::number(status.st_mode, 8);
        QFile file(path);
        if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
            entry += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries.insert(path.mid(root.size()), entry);
    }
    return entries;
}

class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void everySheetHoldsExactlyItsCards_data();
    void everySheetHoldsExactlyItsCards();
    void cutMarksRunAlongTheCards_data();
    void cutMarksRunAlongTheCards();
    void pagesAfterTheCards_data();
    void pagesAfterTheCards();
    void answerKeyHoldsEveryNumber_data();
    void answerKeyHoldsEveryNumber();
    void performerPageReadsForAChild_data();
    void performerPageReadsForAChild();
    void figuresStandOutForEveryReader_data();
    void figuresStandOutForEveryReader();
    void paperIsTheOneAskedFor_data();
    void paperIsTheOneAskedFor();
    void cannotWriteWithEveryOption();
    void writesAWholeFile_data();
    void writesAWholeFile();
    void refusesWhatCannotBeWritten_data();
    void refusesWhatCannotBeWritten();
    void takesTheNameAsTyped();
    void runningOutOfMemoryEndsAtOnce_data();
    void runningOutOfMemoryEndsAtOnce();
    void writesThroughOurDescriptors_data();
    void writesThroughOurDescriptors();
    void namesAreShownEscaped_data();
    void namesAreShownEscaped();
    void tooManyOpenFilesIsTheReason();
    void writesWithoutProc();
    void usageErrorsShowWhatWasTypedEscaped_data();
    void usageErrorsShowWhatWasTypedEscaped();
    void wrongCommandLinesAreExplained_data();
    void wrongCommandLinesAreExplained();
    void qtWindowOptionsAreLeftToQt_data();
    void qtWindowOptionsAreLeftToQt();
    void windowOpenings_data();
    void windowOpenings();
    void helpAndVersion();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
    void quietWithoutARuntimeFolder_data();
    void quietWithoutARuntimeFolder();

private:
    Run run(const QStringList& arguments, const Launch& launch = {}) const;
    Run tool(const QString& name, const QStringList& arguments) const;
    int pageCount(const QString& pdf) const;
    QSizeF pageSize(const QString& pdf) const;
    QStringList pageWords(const QString& pdf, int page, const QRect& area = {}) const;
    QImage page(const QString& pdf, int number, int resolution = 20) const;
    int brightGreenSpots(const QString& pdf, int number, const QRect& area, const QSizeF& size) const;

    QTemporaryDir m_runtime;
    QTemporaryDir m_dir;
};

void TestPrintCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A private runtime folder as a desktop session gives one, so Qt has nothing
    // to warn about and standard error holds only what the program says.
    QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// No display, no Wayland, no platform chosen: the program must find its own way.
Run TestPrintCommand::run(const QStringList& arguments, const Launch& launch) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    if (!launch.withoutRuntimeFolderIn.isEmpty()) {
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), launch.withoutRuntimeFolderIn);
    }
    if (launch.display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The English line quotes the system's own words for a failure, which follow
    // the locale: the tests read them in the C locale whatever the machine's.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (launch.failAtText > 0) {
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SUUJIMIKKE_FAILING_PAINTER));
        environment.insert(QStringLiteral("SUUJIMIKKE_FAIL_AT_TEXT"), QString::number(launch.failAtText));
        if (launch.failInThread)
            environment.insert(QStringLiteral("SUUJIMIKKE_FAIL_IN_THREAD"), QStringLiteral("1"));
        // The address sanitizer's runtime wants to be loaded first, before any other.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
            environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    }
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    if (!launch.outputFile.isEmpty())
        process.setStandardOutputFile(launch.outputFile);
    process.setChildProcessModifier([launch] {
        const rlimit fileSize { launch.fileSizeLimit, launch.fileSizeLimit };
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        if (launch.openFilesLimit != RLIM_INFINITY) {
            const rlimit openFiles { launch.openFilesLimit, launch.openFilesLimit };
            ::setrlimit(RLIMIT_NOFILE, &openFiles);
        }
        ::signal(SIGXFSZ, launch.fileSizeSignalIgnored ? SIG_IGN : SIG_DFL);
        if (launch.outputClosed)
            ::close(STDOUT_FILENO);
    });
    if (launch.shellCommand.isEmpty()) {
        process.start(QStringLiteral(SUUJIMIKKE_PROGRAM), arguments);
    } else {
        process.start(QStringLiteral("/bin/sh"),
            QStringList { QStringLiteral("-c"), launch.shellCommand, QStringLiteral(SUUJIMIKKE_PROGRAM) }
                + arguments);
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
        QString::fromLocal8Bit(process.readAllStandardError()) };
}

Run TestPrintCommand::tool(const QString& name, const QStringList& arguments) const
{
    QProcess process;
    process.start(name, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return { process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

int TestPrintCommand::pageCount(const QString& pdf) const
{
    const Run info = tool(QStringLiteral("pdfinfo"), { pdf });
    const QRegularExpressionMatch pages
        = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption)
              .match(info.out);
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

QSizeF TestPrintCommand::pageSize(const QString& pdf) const
{
    const QRegularExpressionMatch size = QRegularExpression(
        QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"), QRegularExpression::MultilineOption)
                                             .match(tool(QStringLiteral("pdfinfo"), { pdf }).out);
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

// The words of one page, or of an area of it in points, as a reader copies them.
QStringList TestPrintCommand::pageWords(const QString& pdf, int page, const QRect& area) const
{
    QStringList arguments { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
        QString::number(page) };
    if (!area.isNull()) {
        // Laid out, so that the numbers come row by row as they stand.
        arguments << QStringLiteral("-layout") << QStringLiteral("-x") << QString::number(area.x())
                  << QStringLiteral("-y") << QString::number(area.y()) << QStringLiteral("-W")
                  << QString::number(area.width()) << QStringLiteral("-H") << QString::number(area.height());
    }
    const Run text = tool(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    return text.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QImage TestPrintCommand::page(const QString& pdf, int number, int resolution) const
{
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    tool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(resolution), QStringLiteral("-singlefile"),
            QStringLiteral("-png"), QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"),
            QString::number(number), pdf, prefix });
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The separate bright green spots in an area of a page given in points: the dots
// of a dot card in colour.
int TestPrintCommand::brightGreenSpots(
    const QString& pdf, int number, const QRect& area, const QSizeF& size) const
{
    const QImage image = page(pdf, number, 40);
    const qreal scale = image.width() / size.width();
    const QRect pixels = QRect(QPoint(qRound(area.left() * scale), qRound(area.top() * scale)),
        QSize(qRound(area.width() * scale), qRound(area.height() * scale)))
                             .intersected(image.rect());
    const auto green = [&image](QPoint p) {
        const QColor c = image.pixelColor(p);
        return c.green() > 180 && c.red() < 120 && c.blue() < 120;
    };
    QSet<quint64> seen;
    int spots = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QPoint start(x, y);
            if (!green(start) || seen.contains(quint64(y) << 32 | quint32(x)))
                continue;
            ++spots;
            QList<QPoint> todo { start };
            seen.insert(quint64(y) << 32 | quint32(x));
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                for (const QPoint step : { QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1) }) {
                    const QPoint next = p + step;
                    const quint64 key = quint64(next.y()) << 32 | quint32(next.x());
                    if (pixels.contains(next) && !seen.contains(key) && green(next)) {
                        seen.insert(key);
                        todo << next;
                    }
                }
            }
        }
    }
    return spots;
}

void TestPrintCommand::everySheetHoldsExactlyItsCards_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<bool>("dots");

    // Every deck in every layout, the papers and colours taking turns.
    const QStringList papers { "A4", "B5", "B4", "A3", "Letter" };
    const QStringList colours { "colour", "--grayscale", "--ink-saving" };
    int turn = 0;
    for (int cards : { 5, 6, 7 }) {
        for (int perSheet : { 1, 2, 4 }) {
            const QString paper = papers[turn % papers.size()];
            const QString colour = colours[turn % colours.size()];
            QTest::addRow(
                "%d cards, %d a sheet, %s, %s", cards, perSheet, qPrintable(paper), qPrintable(colour))
                << cards << perSheet << paper << colour << false;
            ++turn;
        }
        const int perSheet = cards == 5 ? 2 : cards == 6 ? 4 : 1;
        QTest::addRow("%d dot cards, %d a sheet", cards, perSheet)
            << cards << perSheet << papers[cards - 5] << QStringLiteral("colour") << true;
    }
}

// Each card, found in its place on its sheet, holds its caption, its reading, its
// set's range and exactly the numbers whose binary digit of that card is 1, in
// ascending order; a dot card holds no number and its 2^(k-1) dots. Then one page
// for the performer, whose example and table agree with the cards as printed.
void TestPrintCommand::everySheetHoldsExactlyItsCards()
{
    QFETCH(int, cards);
    QFETCH(int, perSheet);
    QFETCH(QString, paper);
    QFETCH(QString, colours);
    QFETCH(bool, dots);

    const QString pdf = m_dir.filePath(QStringLiteral("cards.pdf"));
    QStringList arguments { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"),
        QString::number(cards), QStringLiteral("--per-sheet"), QString::number(perSheet),
        QStringLiteral("--paper"), paper };
    if (colours.startsWith(QLatin1String("--")))
        arguments << colours;
    if (dots)
        arguments << QStringLiteral("--dot-cards");
    const Run printed = run(arguments);
    QCOMPARE(printed.status, 0);
    QCOMPARE(printed.err, QString());
    QCOMPARE(printed.out, QString());
    const int sheets = (cards + perSheet - 1) / perSheet;
    QCOMPARE(pageCount(pdf), sheets + 1);
    const QSizeF size = pageSize(pdf);
    QCOMPARE(size, kPaperPoints.value(paper));

    const QStringList captions { "壱", "弐", "参", "四", "五", "六", "七" };
    const QStringList readings { "いち", "に", "さん", "よん", "ご", "ろく", "なな" };
    const int largest = (1 << cards) - 1;
    QList<QList<int>> cardNumbers;
    for (int card = 1; card <= cards; ++card) {
        const int sheet = (card - 1) / perSheet + 1;
        const int place = (card - 1) % perSheet;
        // The halves one above the other, the quarters row by row.
        const int width = int(size.width()) / (perSheet == 4 ? 2 : 1);
        const int height = int(size.height()) / (perSheet == 1 ? 1 : 2);
        const QRect area((perSheet == 4 ? place % 2 : 0) * width,
            (perSheet == 4 ? place / 2 : place) * height, width, height);
        const QStringList words = pageWords(pdf, sheet, area);
        QList<int> expected;
        for (int n = 1; n <= largest; ++n) {
            if (QString::number(n, 2).rightJustified(cards, QLatin1Char('0'))[cards - card]
                == QLatin1Char('1'))
                expected << n;
        }
        QList<int> found;
        QStringList named;
        for (const QString& word : words) {
            bool number = false;
            const int n = word.toInt(&number);
            if (number)
                found << n;
            else
                named << word;
        }
        QCOMPARE(named,
            (QStringList { captions[card - 1], readings[card - 1], QStringLiteral("1〜%1").arg(largest) }));
        if (dots) {
            QCOMPARE(found, QList<int>());
            if (colours == QLatin1String("colour"))
                QCOMPARE(brightGreenSpots(pdf, sheet, area, size), 1 << (card - 1));
        } else {
            QCOMPARE(found, expected);
        }
        cardNumbers << found;
    }

    const QString notes = pageWords(pdf, sheets + 1).join(QString());
    QVERIFY2(notes.contains(QStringLiteral("1から%1まで").arg(largest)), qPrintable(notes));
    for (const QString& reading : readings.mid(0, cards))
        QVERIFY2(notes.contains(reading), qPrintable(reading));
    if (dots) {
        QVERIFY2(notes.contains(QStringLiteral("点のカードで2進（しん）数")), qPrintable(notes));
        // The doubling begun, the same for every set.
        QVERIFY2(notes.contains(QStringLiteral("点は1、2、4、8…と、一まいごとに2ばいに")), qPrintable(notes));
        QVERIFY2(notes.contains(QStringLiteral("壱（いち）は1、弐（に）は2、参（さん）は4…です。")),
            qPrintable(notes));
        // The example's cards face up, as binary digits: 21 is 10101.
        const QRegularExpressionMatch shown
            = QRegularExpression(QStringLiteral("たとえば：(\\d+)は.*ならびは([01]+)です")).match(notes);
        QVERIFY2(shown.hasMatch(), qPrintable(notes));
        QCOMPARE(shown.captured(2),
            QString::number(shown.captured(1).toInt(), 2).rightJustified(cards, QLatin1Char('0')));
        if (cards == 5)
            QCOMPARE(shown.captured(2), QStringLiteral("10101"));
        return;
    }
    // Why it works: the weights of this set's cards, each of them, then the rest.
    const QMap<int, QString> weights { { 5, QStringLiteral("1、2、4、8、16") },
        { 6, QStringLiteral("1、2、4、8、16、32") }, { 7, QStringLiteral("1、2、4、8、16、32、64") } };
    QVERIFY2(
        notes.contains(QStringLiteral("どの数も、%1…の中から").arg(weights.value(cards))), qPrintable(notes));
    // The answer is on each card answered "ある", not on every card, and a total
    // of 0 is explained.
    QVERIFY2(notes.contains(QStringLiteral("「ある」と答えたカードのどれにも答えの数が書いてある")),
        qPrintable(notes));
    QVERIFY2(!notes.contains(QStringLiteral("どのカードにも答え")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("合計が0のとき（どのカードも「ない」）")), qPrintable(notes));
    // The worked example: its cards are those the number stands on, as printed.
    const QRegularExpressionMatch example = QRegularExpression(
        QStringLiteral("あいての数が(\\d+)なら、「ある」と答えるのは(.+?)のカードです。(.+?)=(\\d+)。"))
                                                .match(notes);
    QVERIFY2(example.hasMatch(), qPrintable(notes));
    const int number = example.captured(1).toInt();
    QCOMPARE(example.captured(4).toInt(), number);
    int sum = 0;
    for (const QString& term : example.captured(3).split(QLatin1Char('+')))
        sum += term.toInt();
    QCOMPARE(sum, number);
    for (int card = 1; card <= cards; ++card) {
        QCOMPARE(example.captured(2).contains(QStringLiteral("「%1」").arg(captions[card - 1])),
            cardNumbers[card - 1].contains(number));
    }
}

void TestPrintCommand::cutMarksRunAlongTheCards_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("colours");
    // Where a dashed line reaches the paper's margin: above and below the
    // middle, left and right of it.
    QTest::addColumn<QString>("reached");

    QTest::addRow("one a sheet") << 5 << 1 << 1 << "colour" << "";
    QTest::addRow("two a sheet") << 5 << 2 << 1 << "colour" << "left right";
    QTest::addRow("two a sheet, the last card alone") << 5 << 2 << 3 << "colour" << "left right";
    QTest::addRow("four a sheet") << 6 << 4 << 1 << "colour" << "top bottom left right";
    QTest::addRow("four a sheet, ink-saving") << 7 << 4 << 1 << "--ink-saving" << "top bottom left right";
    QTest::addRow("four a sheet, three cards") << 7 << 4 << 2 << "--grayscale" << "top bottom left right";
    QTest::addRow("four a sheet, two cards") << 6 << 4 << 2 << "colour" << "top left right";
    QTest::addRow("four a sheet, one card") << 5 << 4 << 2 << "colour" << "top left";
}

// The cut lines run through the gutters out to the paper's edges, so they are
// seen in the margins; never across a part of the sheet that holds no card.
void TestPrintCommand::cutMarksRunAlongTheCards()
{
    QFETCH(int, cards);
    QFETCH(int, perSheet);
    QFETCH(int, sheet);
    QFETCH(QString, colours);
    QFETCH(QString, reached);
    const QString pdf = m_dir.filePath(QStringLiteral("cut.pdf"));
    QStringList arguments { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"),
        QString::number(cards), QStringLiteral("--per-sheet"), QString::number(perSheet),
        QStringLiteral("--paper"), QStringLiteral("A4") };
    if (colours.startsWith(QLatin1String("--")))
        arguments << colours;
    QCOMPARE(run(arguments).status, 0);
    constexpr int kResolution = 50;
    const QImage image = page(pdf, sheet, kResolution);
    QVERIFY(!image.isNull());
    // The margin is 15 mm; the strips keep clear of the paper's edge and of the cards.
    const int margin = qRound(15 * kResolution / 25.4);
    const int middleX = image.width() / 2;
    const int middleY = image.height() / 2;
    const auto marked = [&image](const QRect& strip) {
        int dark = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x)
                dark += image.pixelColor(x, y).lightness() < 200;
        }
        return dark > 3;
    };
    QStringList found;
    if (marked(QRect(middleX - 3, 3, 7, margin - 8)))
        found << QStringLiteral("top");
    if (marked(QRect(middleX - 3, image.height() - margin + 5, 7, margin - 8)))
        found << QStringLiteral("bottom");
    if (marked(QRect(3, middleY - 3, margin - 8, 7)))
        found << QStringLiteral("left");
    if (marked(QRect(image.width() - margin + 5, middleY - 3, margin - 8, 7)))
        found << QStringLiteral("right");
    QCOMPARE(found.join(QLatin1Char(' ')), reached);
}

void TestPrintCommand::pagesAfterTheCards_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("cards");
    QTest::addColumn<QStringList>("heads");

    QTest::addRow("the performer's page")
        << QStringList {} << 5 << QStringList { "壱", "弐", "参", "四", "五", "カードで" };
    QTest::addRow("no notes") << QStringList { "--no-notes" } << 5
                              << QStringList { "壱", "弐", "参", "四", "五" };
    // Five cards two a sheet leave the lower half of the third: the rules go there.
    QTest::addRow("the rules") << QStringList { "--rules-page", "--per-sheet", "2" } << 5
                               << QStringList { "壱", "参", "五", "カードで" };
    QTest::addRow("the answer key of 127, four a sheet") << QStringList { "--answer-key", "--no-notes",
        "--per-sheet", "4" } << 7 << QStringList { "壱", "五", "こたえの", "こたえの" };
    QTest::addRow("every page, dot cards") << QStringList { "--answer-key", "--rules-page", "--dot-cards",
        "--per-sheet", "2" } << 6 << QStringList { "壱", "参", "五", "あそびかた", "こたえの", "点の" };
}

// The pages after the cards as chosen, in their order: the rules, the answer key,
// the performer's page; the title names the set with the cards' own wave dash.
void TestPrintCommand::pagesAfterTheCards()
{
    QFETCH(QStringList, options);
    QFETCH(int, cards);
    QFETCH(QStringList, heads);
    const QString pdf = m_dir.filePath(QStringLiteral("pages.pdf"));
    const Run printed = run(QStringList { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"),
                                QString::number(cards) }
        + options);
    QCOMPARE(printed.status, 0);
    QCOMPARE(printed.err, QString());
    QCOMPARE(pageCount(pdf), int(heads.size()));
    QStringList found;
    for (int number = 1; number <= pageCount(pdf); ++number)
        found << pageWords(pdf, number).value(0);
    QCOMPARE(found, heads);
    QVERIFY2(tool(QStringLiteral("pdfinfo"), { pdf })
                 .out.contains(QStringLiteral("すうじみっけ カード 1\u301C%1").arg((1 << cards) - 1)),
        qPrintable(tool(QStringLiteral("pdfinfo"), { pdf }).out));

    const int rules = int(heads.indexOf(QStringLiteral("あそびかた")));
    if (rules >= 0) {
        // The rules for the paper cards of the set, with nothing to press.
        const QString text = pageWords(pdf, rules + 1).join(QString()).remove(QChar(0x2060));
        QVERIFY2(text.contains(QStringLiteral("てんのカード6まいで、1から63までのかずをつくる")),
            qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("おして")), qPrintable(text));
    }
}

void TestPrintCommand::answerKeyHoldsEveryNumber_data()
{
    QTest::addColumn<int>("cards");
    for (int cards : { 5, 6, 7 })
        QTest::addRow("%d cards", cards) << cards;
}

// Each number of the set once, in order, with the names of exactly the cards it
// stands on, the largest first, and its binary digits, one for each card.
void TestPrintCommand::answerKeyHoldsEveryNumber()
{
    QFETCH(int, cards);
    const QString pdf = m_dir.filePath(QStringLiteral("key.pdf"));
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"), QString::number(cards),
                     QStringLiteral("--answer-key"), QStringLiteral("--no-notes"),
                     QStringLiteral("--per-sheet"), QStringLiteral("4") })
                 .status,
        0);
    const QStringList captions { "壱", "弐", "参", "四", "五", "六", "七" };
    const int sheets = (cards + 3) / 4;
    const int largest = (1 << cards) - 1;
    QCOMPARE(pageCount(pdf), sheets + (largest + 63) / 64);
    QMap<int, QString> rows;
    for (int number = sheets + 1; number <= pageCount(pdf); ++number) {
        const QSizeF size = pageSize(pdf);
        int current = 0;
        QString row;
        for (const QString& word :
            pageWords(pdf, number, QRect(0, 0, int(size.width()), int(size.height())))) {
            bool isNumber = false;
            const int n = word.toInt(&isNumber);
            if (isNumber && word.size() == cards
                && !word.contains(QRegularExpression(QStringLiteral("[2-9]")))) {
                rows.insert(current, row + QLatin1Char('|') + word);
                current = 0;
            } else if (isNumber) {
                current = n;
                row.clear();
            } else if (current > 0
                && std::all_of(word.begin(), word.end(), [&](QChar c) { return captions.contains(c); })) {
                // Names in cells side by side may come as one word.
                row += word;
            }
        }
    }
    QCOMPARE(rows.size(), largest);
    for (int n = 1; n <= largest; ++n) {
        QString expected;
        for (int card = cards; card >= 1; --card) {
            if ((n >> (card - 1)) & 1)
                expected += captions[card - 1];
        }
        expected += QLatin1Char('|') + QString::number(n, 2).rightJustified(cards, QLatin1Char('0'));
        QCOMPARE(rows.value(n), expected);
    }
}

void TestPrintCommand::performerPageReadsForAChild_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("dots");
    QTest::addRow("numbers, 5 cards") << 5 << false;
    QTest::addRow("numbers, 7 cards") << 7 << false;
    QTest::addRow("dots, 6 cards") << 6 << true;
}

// The performer's and the teacher's page use the kanji of the first two school
// years; any other is read in kana, in brackets after its word. The cards' names
// are read in the page's table.
void TestPrintCommand::performerPageReadsForAChild()
{
    QFETCH(int, cards);
    QFETCH(bool, dots);
    // The 80 kanji of the first year and the 160 of the second.
    const QString taught = QStringLiteral("一右雨円王音下火花貝学気九休玉金空月犬見五口校左三山子四糸字耳七車"
                                          "手十出女小上森人水正生青夕石赤千川先早草足"
                                          "村大男竹中虫町天田土二日入年白八百文木本名目立力林六"
                                          "引羽雲園遠何科夏家歌画回会海絵外角楽活間丸岩顔汽記帰弓牛魚京強教近"
                                          "兄形計元言原戸古午後語工公広交光考行高黄合"
                                          "谷国黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少場色食心新親図"
                                          "数西声星晴切雪船線前組走多太体台地池知茶"
                                          "昼長鳥朝直通弟店点電刀冬当東答頭同道読内南肉馬売買麦半番父風分聞米"
                                          "歩母方北毎妹万明鳴毛門夜野友用曜来里理話");
    QCOMPARE(taught.size(), 240);
    const QString names = QStringLiteral("壱弐参四五六七");
    const QString pdf = m_dir.filePath(QStringLiteral("notes.pdf"));
    QStringList arguments { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"),
        QString::number(cards) };
    if (dots)
        arguments << QStringLiteral("--dot-cards");
    QCOMPARE(run(arguments).status, 0);
    const QString text = pageWords(pdf, pageCount(pdf)).join(QString());
    QStringList unread;
    const QRegularExpression word(QStringLiteral("[\\x{4E00}-\\x{9FFF}]+"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString kanji = match.captured();
        const bool plain = std::all_of(
            kanji.begin(), kanji.end(), [&](QChar c) { return taught.contains(c) || names.contains(c); });
        const bool read = QRegularExpression(QStringLiteral("^（[\\x{3041}-\\x{309F}]+）"))
                              .match(text.mid(match.capturedEnd()))
                              .hasMatch();
        if (!plain && !read)
            unread << kanji;
    }
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QLatin1Char(' '))));
}

// Relative luminance of an sRGB colour, and of the colour as a reader with
// deuteranopia, the commonest red-green colour blindness, sees it (the simulation
// of Machado, Oliveira and Fernandes, 2009, at full severity, on linear RGB).
double luminance(const QColor& colour, bool deuteranopia)
{
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    double r = linear(colour.redF());
    double g = linear(colour.greenF());
    double b = linear(colour.blueF());
    if (deuteranopia) {
        const double sr = 0.367322 * r + 0.860646 * g - 0.227968 * b;
        const double sg = 0.280085 * r + 0.672501 * g + 0.047413 * b;
        const double sb = -0.011820 * r + 0.042940 * g + 0.968881 * b;
        r = std::clamp(sr, 0.0, 1.0);
        g = std::clamp(sg, 0.0, 1.0);
        b = std::clamp(sb, 0.0, 1.0);
    }
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

double contrast(const QColor& a, const QColor& b, bool deuteranopia)
{
    const double la = luminance(a, deuteranopia);
    const double lb = luminance(b, deuteranopia);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void TestPrintCommand::figuresStandOutForEveryReader_data()
{
    QTest::addColumn<QString>("option");
    QTest::addRow("colour") << QString();
    QTest::addRow("grey") << "--grayscale";
    QTest::addRow("ink-saving") << "--ink-saving";
}

// The colours of the first card as printed, measured on the page: the cells' and
// the figures' (the commonest colour of the grid, and the commonest light one).
// Their contrast is at least 3:1, also as seen with deuteranopia. Grey has no
// colour at all; ink-saving leaves most of the paper white.
void TestPrintCommand::figuresStandOutForEveryReader()
{
    QFETCH(QString, option);
    const QString pdf = m_dir.filePath(QStringLiteral("colours.pdf"));
    QStringList arguments { QStringLiteral("--print-cards"), pdf, QStringLiteral("--paper"),
        QStringLiteral("A4") };
    if (!option.isEmpty())
        arguments << option;
    QCOMPARE(run(arguments).status, 0);
    const QImage first = page(pdf, 1, 50);
    QVERIFY(!first.isNull());

    QHash<QRgb, int> counts;
    int coloured = 0;
    int white = 0;
    for (int y = first.height() / 5; y < first.height() * 9 / 10; ++y) {
        for (int x = first.width() / 10; x < first.width() * 9 / 10; ++x) {
            const QColor c = first.pixelColor(x, y);
            ++counts[c.rgb()];
            coloured
                += std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() })
                > 24;
            white += c.lightness() > 245;
        }
    }
    const int area
        = (first.height() * 9 / 10 - first.height() / 5) * (first.width() * 9 / 10 - first.width() / 10);
    if (option == QLatin1String("--ink-saving")) {
        QCOMPARE(coloured, 0);
        QVERIFY2(white > area * 3 / 4, qPrintable(QString::number(double(white) / area)));
        return;
    }
    if (option == QLatin1String("--grayscale"))
        QCOMPARE(coloured, 0);
    QRgb cell = 0;
    QRgb figure = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (!cell || it.value() > counts[cell])
            cell = it.key();
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QColor c(it.key());
        if (luminance(c, false) > 0.4 && c.lightness() < 240 && (!figure || it.value() > counts[figure]))
            figure = it.key();
    }
    QVERIFY(cell && figure);
    const double normal = contrast(QColor(cell), QColor(figure), false);
    const double deuteranopia = contrast(QColor(cell), QColor(figure), true);
    qInfo("cells %s, figures %s: contrast %.2f:1, with deuteranopia %.2f:1", qPrintable(QColor(cell).name()),
        qPrintable(QColor(figure).name()), normal, deuteranopia);
    QVERIFY(normal >= 3);
    QVERIFY(deuteranopia >= 3);
    if (option.isEmpty()) {
        // The grid reaches down to the margin of 15 mm, but for the panel's border
        // and a cell's gap: no empty band under it.
        int lowest = 0;
        for (int y = 0; y < first.height(); ++y) {
            for (int x = 0; x < first.width(); ++x)
                lowest = first.pixelColor(x, y).rgb() == cell ? y : lowest;
        }
        const double below = (first.height() - 1 - lowest) * 25.4 / 50;
        QVERIFY2(below < 25, qPrintable(QStringLiteral("%1 mm under the grid").arg(below)));
        // Still the screen's look: red cells, green figures.
        QVERIFY(qRed(cell) > 150 && qGreen(cell) < 40);
        QVERIFY(qGreen(figure) > 200 && qRed(figure) < 60);
        QVERIFY2(counts[cell] > area / 3, qPrintable(QString::number(double(counts[cell]) / area)));
    }
}

void TestPrintCommand::paperIsTheOneAskedFor_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("named");
    for (const char* paper : { "A4", "B5", "B4", "A3", "Letter" })
        QTest::addRow("%s", paper) << paper << paper;
    QTest::addRow("letter, any case") << "letter"
                                      << "Letter";
    QTest::addRow("b5, any case") << "b5"
                                  << "B5";
}

void TestPrintCommand::paperIsTheOneAskedFor()
{
    QFETCH(QString, paper);
    QFETCH(QString, named);
    const QString pdf = m_dir.filePath(QStringLiteral("paper.pdf"));
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf, QStringLiteral("--paper"), paper }).status, 0);
    QCOMPARE(pageSize(pdf), kPaperPoints.value(named));
}

// The new options change nothing of what cannot be written.
void TestPrintCommand::cannotWriteWithEveryOption()
{
    const Run refused = run({ QStringLiteral("--print-cards"), m_dir.path(), QStringLiteral("--dot-cards"),
        QStringLiteral("--grayscale"), QStringLiteral("--paper"), QStringLiteral("B4"),
        QStringLiteral("--per-sheet"), QStringLiteral("4"), QStringLiteral("--cards"), QStringLiteral("7") });
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("cannot write the cards to")), qPrintable(refused.err));
    QCOMPARE(refused.out, QString());
}

void TestPrintCommand::writesAWholeFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("mode");

    // A new file has the usual bits, 0666 less the umask (022 here); an existing
    // one keeps its own; through a link, the file it names is replaced.
    QTest::addRow("a new file") << "new.pdf" << 0644;
    QTest::addRow("an existing file") << "old.pdf" << 0640;
    QTest::addRow("through a link") << "link.pdf" << 0640;
}

void TestPrintCommand::writesAWholeFile()
{
    QFETCH(QString, target);
    QFETCH(int, mode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile old(dir.filePath(QStringLiteral("old.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500000, 'x'));
    old.close();
    QCOMPARE(::chmod(QFile::encodeName(old.fileName()).constData(), 0640), 0);
    QVERIFY(QFile::link(QStringLiteral("old.pdf"), dir.filePath(QStringLiteral("link.pdf"))));

    const mode_t umask = ::umask(022);
    const Run written = run({ QStringLiteral("--print-cards"), dir.filePath(target) });
    ::umask(umask);
    QCOMPARE(written.status, 0);
    QCOMPARE(written.err, QString());
    QCOMPARE(pageCount(dir.filePath(target)), 6);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath(target)).constData(), &status), 0);
    QCOMPARE(int(status.st_mode & 0777), mode);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("link.pdf"))).isSymLink());
    // The new file took the place of the old one: nothing else is left beside it.
    QStringList expected { QStringLiteral("link.pdf"), QStringLiteral("old.pdf") };
    if (!expected.contains(target))
        expected << target;
    expected.sort();
    QCOMPARE(
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
        expected);
}

void TestPrintCommand::refusesWhatCannotBeWritten_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("fileSizeLimit");
    QTest::addColumn<bool>("signalIgnored");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("japanese");

    const qint64 none = -1;
    const QString notRegular = QStringLiteral("not a regular file");
    const QString notRegularJapanese = QStringLiteral("通常のファイルではありません。");
    QTest::addRow("a folder") << "folder" << none << false << notRegular << notRegularJapanese;
    QTest::addRow("a link to a folder") << "link" << none << false << notRegular << notRegularJapanese;
    QTest::addRow("under a regular file") << "file/cards.pdf" << none << false << "Not a directory"
                                          << "途中の名前がフォルダではありません。";
    QTest::addRow("in a missing folder")
        << "missing/cards.pdf" << none << false << "No such file or directory"
        << "そのフォルダがありません。";
    QTest::addRow("a pipe with no reader") << "pipe" << none << false << notRegular << notRegularJapanese;
    QTest::addRow("a pipe with a reader") << "read pipe" << none << false << notRegular << notRegularJapanese;
    QTest::addRow("a device") << "/dev/null" << none << false << notRegular << notRegularJapanese;
    // A file-size limit with its signal ignored makes the write fail as a full
    // disk does; with the signal as it is, the program must not be ended by it.
    const QString tooLarge = QStringLiteral("File too large");
    const QString tooLargeJapanese = QStringLiteral("ファイルの大きさの上限を超えます。");
    QTest::addRow("an existing file, the write fails")
        << "old.pdf" << qint64(4096) << true << tooLarge << tooLargeJapanese;
    QTest::addRow("an existing file, over the file-size limit")
        << "old.pdf" << qint64(1024) << false << tooLarge << tooLargeJapanese;
    QTest::addRow("a new file, the write fails")
        << "new.pdf" << qint64(4096) << true << tooLarge << tooLargeJapanese;
}

// A clear message naming the file, a failure status, and everything in the folder
// as it was: the old file's bytes, the pipe not waited on and still a pipe, the
// device not written, no part of a new file left behind.
void TestPrintCommand::refusesWhatCannotBeWritten()
{
    QFETCH(QString, path);
    QFETCH(qint64, fileSizeLimit);
    QFETCH(bool, signalIgnored);
    QFETCH(QString, reason);
    QFETCH(QString, japanese);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(dir.mkpath(QStringLiteral("folder")));
    QVERIFY(QFile::link(QStringLiteral("folder"), dir.filePath(QStringLiteral("link"))));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(writeOlderCards(dir.filePath(QStringLiteral("old.pdf"))));
    for (const char* pipe : { "pipe", "read pipe" })
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QString::fromLatin1(pipe))).constData(), 0600), 0);
    const int reader = ::open(
        QFile::encodeName(dir.filePath(QStringLiteral("read pipe"))).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    Launch launch;
    if (fileSizeLimit >= 0)
        launch.fileSizeLimit = rlim_t(fileSizeLimit);
    launch.fileSizeSignalIgnored = signalIgnored;
    const QString target = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    const Run refused = run(
        { QStringLiteral("--print-cards"), target, QStringLiteral("--cards"), QStringLiteral("7") }, launch);
    ::close(reader);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("cannot write the cards to %1: %2").arg(target, reason)),
        qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral("「%1」に書き込めません。%2").arg(target, japanese)),
        qPrintable(refused.err));
    QCOMPARE(snapshot(dir.path()), before);
}

// A name that is not valid in the locale's encoding (UTF-8) is the file's name all
// the same: the bytes typed, never the replacement character in their place.
void TestPrintCommand::takesTheNameAsTyped()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray replaced = folder + "/\xef\xbf\xbd.pdf";
    QFile other(QFile::decodeName(replaced));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("another file");
    other.close();

    Launch launch;
    launch.shellCommand = QStringLiteral("exec \"$0\" --print-cards \"$1/$(printf '\\377').pdf\"");
    const Run written = run({ dir.path() }, launch);
    QCOMPARE(written.status, 0);
    QCOMPARE(written.err, QString());
    struct stat status {};
    QCOMPARE(::stat((folder + "/\xff.pdf").constData(), &status), 0);
    QVERIFY(status.st_size > 10000);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("another file"));
    // Qt has no name for that file: the two names read the same to it.
    QCOMPARE(::unlink((folder + "/\xff.pdf").constData()), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QFile::decodeName(replaced).mid(dir.path().size() + 1) });
}

void TestPrintCommand::writesThroughOurDescriptors_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("reason");

    // "$0" is the program, "$1" the log that a shell opened for it.
    const QString appended = QStringLiteral("appended");
    const QString unchanged = QStringLiteral("unchanged");
    QTest::addRow("/dev/stdout, >>") << R"(exec "$0" --print-cards /dev/stdout >> "$1")" << 0 << appended
                                     << QString();
    QTest::addRow("/dev/fd/1, >>") << R"(exec "$0" --print-cards /dev/fd/1 >> "$1")" << 0 << appended
                                   << QString();
    QTest::addRow("/proc/self/fd/1, >>")
        << R"(exec "$0" --print-cards /proc/self/fd/1 >> "$1")" << 0 << appended << QString();
    QTest::addRow("/dev/fd/5, 5>>") << R"(exec "$0" --print-cards /dev/fd/5 5>> "$1")" << 0 << appended
                                    << QString();
    QTest::addRow("a link to /dev/stdout, >>")
        << R"(ln -s /dev/stdout "$1.link" && exec "$0" --print-cards "$1.link" >> "$1")" << 0 << appended
        << QString();
    QTest::addRow("/dev/stdout, >") << R"(exec "$0" --print-cards /dev/stdout > "$1")" << 0 << "truncated"
                                    << QString();
    QTest::addRow("open only for reading") << R"(exec "$0" --print-cards /dev/fd/5 5< "$1")" << 1 << unchanged
                                           << "the descriptor is not open for writing";
    QTest::addRow("standard output closed")
        << R"(exec "$0" --print-cards /dev/stdout >&-)" << 1 << unchanged << "Bad file descriptor";
    QTest::addRow("a descriptor not open")
        << R"(exec "$0" --print-cards /dev/fd/7)" << 1 << unchanged << "Bad file descriptor";
    // Closed at start, it was given /dev/null: the cards would go nowhere. With
    // standard error closed, the status alone can tell.
    QTest::addRow("standard error closed")
        << R"(exec "$0" --print-cards /dev/stderr 2>&-)" << 1 << unchanged << QString();
    QTest::addRow("/dev/fd/2 closed")
        << R"(exec "$0" --print-cards /dev/fd/2 2>&-)" << 1 << unchanged << QString();
    QTest::addRow("standard input closed")
        << R"(exec "$0" --print-cards /dev/fd/0 <&-)" << 1 << unchanged << "Bad file descriptor";
    // What fails on the way through is reported, whatever was written before it.
    QTest::addRow("a full disk behind it") << R"(exec "$0" --print-cards /dev/stdout > /dev/full)" << 1
                                           << unchanged << "No space left on device";
    // A PDF on a terminal is garbage on the screen, and may drive the terminal.
    // script gives the program a terminal; what the program says comes through it.
    QTest::addRow("a terminal")
        << R"(export P="$0"; exec script -qec '"$P" --print-cards /dev/stdout' "$1.typescript")" << 1
        << unchanged << "a terminal is not written to";
    // The shell's own descriptor: opened by its name it would be a new opening of
    // the log, at its start.
    QTest::addRow("another program's descriptor") << R"("$0" --print-cards /proc/$$/fd/5 5>> "$1"; exit $?)"
                                                  << 1 << unchanged << "not a file this program has open";
}

// A name that leads to one of the program's open descriptors is written through
// that descriptor, so a shell's >> appends to the log and > fills it from the
// start; the file behind it is never replaced, and nothing is left beside it.
void TestPrintCommand::writesThroughOurDescriptors()
{
    QFETCH(QString, shell);
    QFETCH(int, status);
    QFETCH(QString, log);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("log.txt"));
    const QByteArray old("an older line of the log\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(old);
    file.close();
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

    Launch launch;
    launch.shellCommand = shell;
    const Run written = run({ path }, launch);
    QCOMPARE(written.status, status);
    QVERIFY2(reason.isEmpty() ? written.err.isEmpty() : (written.err + written.out).contains(reason),
        qPrintable(written.err + written.out));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    if (log == QLatin1String("unchanged")) {
        QCOMPARE(bytes, old);
    } else {
        const QByteArray pdf = log == QLatin1String("appended") ? bytes.mid(old.size()) : bytes;
        if (log == QLatin1String("appended"))
            QVERIFY(bytes.startsWith(old));
        QVERIFY2(pdf.startsWith("%PDF-"), pdf.left(40).constData());
        const QString alone = dir.filePath(QStringLiteral("alone.pdf"));
        QFile copy(alone);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(pdf);
        copy.close();
        QCOMPARE(pageCount(alone), 6);
        QVERIFY(copy.remove());
    }
    for (const QString& name :
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(name == QLatin1String("log.txt") || name == QLatin1String("log.txt.link")
                || name == QLatin1String("log.txt.typescript"),
            qPrintable(name));
}

void TestPrintCommand::namesAreShownEscaped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::addRow("a newline") << "two\nlines" << R"(two\nlines)";
    QTest::addRow("escape sequences") << "\x1b[2J\x1b[31mred" << R"(\033[2J\033[31mred)";
    QTest::addRow("tab, return, bell") << "a\tb\rc\a" << R"(a\tb\rc\a)";
    QTest::addRow("delete") << "a\x7f" << R"(a\177)";
    QTest::addRow("a C1 control") << QStringLiteral("\u009b31m") << R"(\302\23331m)";
    QTest::addRow("a backslash") << R"(a\nb)" << R"(a\\nb)";
    QTest::addRow("Japanese") << "カード" << "カード";
}

// Whatever the name, a message is its two lines, and the name in it cannot drive
// the terminal: control characters are shown as escapes.
void TestPrintCommand::namesAreShownEscaped()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(name + QStringLiteral("/cards.pdf"));
    const Run refused = run({ QStringLiteral("--print-cards"), target });
    QCOMPARE(refused.status, 1);
    const QString path = dir.path() + QLatin1Char('/') + shown + QStringLiteral("/cards.pdf");
    QCOMPARE(refused.err,
        QStringLiteral("suujimikke: カードを「%1」に書き込めません。そのフォルダがありません。\n"
                       "suujimikke: cannot write the cards to %1: No such file or directory\n")
            .arg(path));
}

// In a chroot or a small container with no /proc, shown here by a mount
// namespace whose /proc is an empty folder: a file is still written whole, under
// a temporary name that then takes the target's place, and a name that would
// lead through /proc says so. Skipped where no such namespace may be made.
void TestPrintCommand::writesWithoutProc()
{
#ifdef SUUJIMIKKE_ASAN
    QSKIP("the address sanitizer reads /proc before the program starts");
#endif
    const QString hide
        = QStringLiteral(R"(exec unshare -rm sh -c 'mount -t tmpfs none /proc && exec "$0" "$@"' )");
    QProcess probe;
    probe.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), hide + QStringLiteral("true") });
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        QSKIP("no mount namespace may be made here to hide /proc in");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    QFile file(old);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("an older set of cards");
    file.close();
    for (const QString& target : { old, dir.filePath(QStringLiteral("new.pdf")) }) {
        Launch launch;
        launch.shellCommand = hide + QStringLiteral(R"("$0" --print-cards "$1")");
        const Run written = run({ target }, launch);
        QCOMPARE(written.status, 0);
        QCOMPARE(written.err, QString());
        QCOMPARE(pageCount(target), 6);
    }
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("new.pdf"), QStringLiteral("old.pdf") }));

    Launch launch;
    launch.shellCommand = hide + QStringLiteral(R"("$0" --print-cards /dev/stdout)");
    const Run refused = run({}, launch);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("/proc がないため")), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(QStringLiteral("the name leads into /proc, which is not mounted")),
        qPrintable(refused.err));
}

// With few files left to open, the program either writes the file or says that
// too many files are open, with status 1: never that no display is set, and
// nothing of Qt's before it. The runtime folder it makes for Qt goes with it. Where
// the limit bites first differs between machines: only the message is checked.
void TestPrintCommand::tooManyOpenFilesIsTheReason()
{
#ifdef SUUJIMIKKE_ASAN
    QSKIP("the address sanitizer opens files of its own before the program starts");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    int refusedRuns = 0;
    for (rlim_t files = 3; files <= 12; ++files) {
        Launch launch;
        launch.openFilesLimit = files;
        launch.withoutRuntimeFolderIn = dir.path();
        const Run limited = run({ QStringLiteral("--print-cards"), pdf }, launch);
        const QString row
            = QStringLiteral("%1 files: status %2, %3").arg(files).arg(limited.status).arg(limited.err);
        // 127: too few for the dynamic loader to start the program at all.
        QVERIFY2(limited.status == 0 || limited.status == 1 || limited.status == 127, qPrintable(row));
        if (limited.status == 1) {
            ++refusedRuns;
            // Qt may say first that a plugin of its own (a style a desktop installs,
            // its printer support) could not be opened: that is Qt's, not ours.
            QStringList lines = limited.err.split(QLatin1Char('\n'));
            lines.removeIf([](const QString& line) {
                return line.contains(QLatin1String("/plugins/"))
                    && line.endsWith(QLatin1String("Too many open files"));
            });
            QVERIFY2(lines.size() == 3 && lines.last().isEmpty(), qPrintable(row));
            QVERIFY2(lines[0].contains(QStringLiteral("開いているファイルが多すぎ")), qPrintable(row));
            QVERIFY2(lines[1].contains(QStringLiteral("too many open files"), Qt::CaseInsensitive),
                qPrintable(row));
        } else if (limited.status == 0) {
            QCOMPARE(pageCount(pdf), 6);
        }
        // Nothing but the file, if it was written.
        for (const QString& name :
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            QVERIFY2(name == QStringLiteral("cards.pdf"), qPrintable(row + name));
    }
    QVERIFY(refusedRuns > 0);
}

// Memory that runs out while the pages are drawn (made to run out at a chosen
// text by the failing painter) ends the program at once with the message and
// status 1: no crash while Qt would be torn down, the old file with every byte,
// and nothing left beside it.
void TestPrintCommand::runningOutOfMemoryEndsAtOnce_data()
{
    QTest::addColumn<int>("failAtText");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("inThread");
    QTest::addRow("first caption") << 1 << QStringList {} << false;
    QTest::addRow("a later sheet of four")
        << 16 << QStringList { "--cards", "7", "--per-sheet", "4" } << false;
    QTest::addRow("dot cards") << 12 << QStringList { "--dot-cards", "--cards", "6" } << false;
    // Uncaught there, it ends the program through the handler main() installs.
    QTest::addRow("in a thread nothing of ours runs") << 1 << QStringList {} << true;
}

void TestPrintCommand::runningOutOfMemoryEndsAtOnce()
{
    QFETCH(int, failAtText);
    QFETCH(QStringList, options);
    QFETCH(bool, inThread);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf }).status, 0);
    const QMap<QString, QByteArray> before = snapshot(dir.path());

    Launch launch;
    launch.failAtText = failAtText;
    launch.failInThread = inThread;
    const Run ranOut = run(QStringList { QStringLiteral("--print-cards"), pdf } + options, launch);
    QCOMPARE(ranOut.status, 1);
    QCOMPARE(ranOut.err, QStringLiteral("suujimikke: メモリが足りません。\nsuujimikke: not enough memory\n"));
    QCOMPARE(snapshot(dir.path()), before);
}

void TestPrintCommand::wrongCommandLinesAreExplained_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::addRow("eight cards") << QStringList { "--print-cards", "x.pdf", "--cards", "8" }
                                 << "--cards takes 5, 6 or 7, not \"8\"";
    QTest::addRow("cards not a number") << QStringList { "--cards=five", "--print-cards", "x.pdf" }
                                        << "--cards takes 5, 6 or 7, not \"five\"";
    QTest::addRow("no file") << QStringList { "--print-cards" } << "Missing value after '--print-cards'";
    QTest::addRow("empty file name") << QStringList { "--print-cards", "" } << "needs a file name";
    QTest::addRow("empty file name after =") << QStringList { "--print-cards=" } << "needs a file name";
    QTest::addRow("cards alone") << QStringList { "--cards", "6" } << "go with --print-cards";
    QTest::addRow("ink-saving alone") << QStringList { "--ink-saving" } << "go with --print-cards";
    QTest::addRow("other paper") << QStringList { "--print-cards", "x.pdf", "--paper", "A5" }
                                 << "--paper takes A4, B5, B4, A3 or Letter, not \"A5\"";
    QTest::addRow("three a sheet") << QStringList { "--print-cards", "x.pdf", "--per-sheet", "3" }
                                   << "--per-sheet takes 1, 2 or 4, not \"3\"";
    QTest::addRow("per-sheet not a number") << QStringList { "--print-cards", "x.pdf", "--per-sheet=two" }
                                            << "--per-sheet takes 1, 2 or 4, not \"two\"";
    QTest::addRow("grey and ink-saving") << QStringList { "--print-cards", "x.pdf", "--grayscale",
        "--ink-saving" } << "--ink-saving and --grayscale exclude each other";
    QTest::addRow("dot cards alone") << QStringList { "--dot-cards" } << "go with --print-cards";
    QTest::addRow("per-sheet alone") << QStringList { "--per-sheet", "2" } << "go with --print-cards";
    QTest::addRow("no notes alone") << QStringList { "--no-notes" } << "go with --print-cards";
    QTest::addRow("answer key alone") << QStringList { "--answer-key" } << "go with --print-cards";
    QTest::addRow("unknown option") << QStringList { "--print-cards", "x.pdf", "--colour" }
                                    << "Unknown option 'colour'";
    QTest::addRow("help window with printing") << QStringList { "--print-cards", "x.pdf",
        "--open-help" } << "--open-help opens the window; it does not go with --print-cards";
    QTest::addRow("print dialog with a card option") << QStringList { "--open-print-dialog", "--cards",
        "6" } << "--open-print-dialog opens the window; it does not go with --cards";
    // The window's openings take nothing else: what is wrong is the word after them.
    QTest::addRow("help window and a word")
        << QStringList { "--open-help", "extra" } << "unexpected argument: extra";
    QTest::addRow("help window and --") << QStringList { "--open-help", "--" } << "unexpected argument: --";
    QTest::addRow("-- alone") << QStringList { "--" } << "unexpected argument: --";
    // Where the file name belongs, what looks like an option (Qt's own among
    // them) is named as the name given, not left to Qt.
    QTest::addRow("file name like Qt's -reverse")
        << QStringList { "--print-cards", "-reverse" } << "-reverse begins with a dash as an option does";
    QTest::addRow("file name like Qt's -platform")
        << QStringList { "--print-cards", "-platform" } << "-platform begins with a dash as an option does";
    QTest::addRow("cards like Qt's -reverse") << QStringList { "--print-cards", "x.pdf", "--cards",
        "-reverse" } << "--cards takes 5, 6 or 7, not \"-reverse\"";
    QTest::addRow("stray argument") << QStringList { "--print-cards", "x.pdf", "y.pdf" }
                                    << "unexpected argument: y.pdf";
    // Not ours and not Qt's: no window opens, with a display or without.
    QTest::addRow("misspelt option") << QStringList { "--print-card", "x.pdf" }
                                     << "Unknown option 'print-card'";
    QTest::addRow("unknown option alone") << QStringList { "--foo" } << "Unknown option 'foo'";
    QTest::addRow("one dash") << QStringList { "-foo" } << "Unknown option 'foo'";
    QTest::addRow("stray word alone") << QStringList { "x.pdf" } << "unexpected argument: x.pdf";
    QTest::addRow("print-cards twice") << QStringList { "--print-cards", "y.pdf", "--print-cards=x.pdf" }
                                       << "--print-cards is given more than once";
    for (const char* cards : { " 6", "6 ", "+6", "06", "\uff16", "" }) {
        QTest::addRow("cards \"%s\"", cards)
            << QStringList { "--print-cards", "x.pdf", "--cards", QString::fromUtf8(cards) }
            << QStringLiteral("--cards takes 5, 6 or 7, not \"%1\"").arg(QString::fromUtf8(cards));
    }
}

void TestPrintCommand::usageErrorsShowWhatWasTypedEscaped_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");
    const QString red = QStringLiteral("\x1b[31m");
    QTest::addRow("unknown option") << QStringList { "--x" + red } << R"(Unknown option 'x\033[31m')";
    QTest::addRow("extra argument") << QStringList { "--print-cards", "x.pdf", "a\nsuujimikke: forged" }
                                    << R"(unexpected argument: a\nsuujimikke: forged)";
    QTest::addRow("cards") << QStringList { "--print-cards", "x.pdf", "--cards", red + "5" }
                           << R"(--cards takes 5, 6 or 7, not "\033[31m5")";
    QTest::addRow("paper") << QStringList { "--print-cards", "x.pdf", "--paper", "A4\rB5" }
                           << R"(--paper takes A4, B5, B4, A3 or Letter, not "A4\rB5")";
    QTest::addRow("per sheet") << QStringList { "--print-cards", "x.pdf", "--per-sheet",
        QStringLiteral("\u009b2") }
                               << R"(--per-sheet takes 1, 2 or 4, not "\302\2332")";
}

// A usage error is its three lines whatever was typed, and nothing typed can
// drive the terminal: control characters are shown as escapes, as in file names.
void TestPrintCommand::usageErrorsShowWhatWasTypedEscaped()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QVERIFY2(wrong.err.contains(shown), qPrintable(wrong.err));
    QCOMPARE(wrong.err.count(QLatin1Char('\n')), 3);
    for (const QChar c : wrong.err)
        QVERIFY2(c == QLatin1Char('\n')
                || (c.unicode() >= 0x20 && c.unicode() != 0x7f
                    && !(c.unicode() >= 0x80 && c.unicode() <= 0x9f)),
            qPrintable(wrong.err));
}

void TestPrintCommand::wrongCommandLinesAreExplained()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    for (const bool display : { false, true }) {
        Launch launch;
        launch.display = display;
        const Run wrong = run(arguments, launch);
        QCOMPARE(wrong.status, 2);
        QVERIFY2(wrong.err.contains(message), qPrintable(wrong.err));
        QVERIFY2(wrong.err.contains(QStringLiteral("--help")), qPrintable(wrong.err));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.pdf"))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("y.pdf"))));
    }
}

// Qt's own options for the window are left to Qt: alone, they open the window
// (here, with no display, the report that there is none); beside ours, the
// command line goes on without them.
void TestPrintCommand::qtWindowOptionsAreLeftToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString noDisplay = QStringLiteral("no display is set");
    QTest::addRow("style") << QStringList { "-style", "fusion" } << 1 << noDisplay;
    QTest::addRow("style with =") << QStringList { "-style=fusion" } << 1 << noDisplay;
    QTest::addRow("two dashes") << QStringList { "--reverse", "--qwindowtitle", "x" } << 1 << noDisplay;
    QTest::addRow("X11's geometry") << QStringList { "-geometry", "300x200", "-name", "x" } << 1 << noDisplay;
    QTest::addRow("X11's display") << QStringList { "-display", ":99" } << 1 << "cannot open display :99";
    QTest::addRow("beside --version")
        << QStringList { "-style", "fusion", "--version", "-title", "x" } << 0 << QString();
}

void TestPrintCommand::qtWindowOptionsAreLeftToQt()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run left = run(arguments);
    QCOMPARE(left.status, status);
    QVERIFY2(message.isEmpty() ? left.err.isEmpty() : left.err.contains(message), qPrintable(left.err));
    if (status == 0)
        QVERIFY2(left.out.startsWith(QStringLiteral("suujimikke ")), qPrintable(left.out));
}

void TestPrintCommand::windowOpenings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("printDialog");
    QTest::addRow("help") << QStringList { "--open-help" } << true << false;
    QTest::addRow("help, one dash") << QStringList { "-open-help" } << true << false;
    QTest::addRow("print dialog, one dash") << QStringList { "-open-print-dialog" } << false << true;
    QTest::addRow("both") << QStringList { "--open-help", "-open-print-dialog" } << true << true;
    QTest::addRow("beside Qt's options") << QStringList { "-style", "fusion", "-open-help" } << true << false;
    QTest::addRow("nothing") << QStringList {} << false << false;
}

// The desktop entry's openings, with one dash or two as Qt's own options: the
// window opens, and with it what they ask for.
void TestPrintCommand::windowOpenings()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QFETCH(bool, printDialog);
    arguments.prepend(QStringLiteral("suujimikke"));
    QList<QByteArray> typed;
    std::vector<const char*> argv;
    for (const QString& argument : arguments)
        typed << argument.toLocal8Bit();
    for (const QByteArray& argument : typed)
        argv.push_back(argument.constData());
    QVERIFY(!suujimikke::asksForCommandLineAction(int(argv.size()), argv.data()));
    const suujimikke::WindowOpenings openings = suujimikke::windowOpenings(arguments);
    QCOMPARE(openings.help, help);
    QCOMPARE(openings.printDialog, printDialog);
}

void TestPrintCommand::helpAndVersion()
{
    const Run help = run({ QStringLiteral("--help") });
    QCOMPARE(help.status, 0);
    for (const char* option : { "--print-cards <FILE.pdf>", "--cards <5|6|7>", "--dot-cards", "--ink-saving",
             "--grayscale", "--paper <A4|B5|B4|A3|Letter>", "--per-sheet <1|2|4>", "--rules-page",
             "--answer-key", "--no-notes", "--version" })
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    QCOMPARE(help.err, QString());

    const Run version = run({ QStringLiteral("--version") });
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QStringLiteral("suujimikke 1.02\n"));
}

void TestPrintCommand::outputThatCannotBeWrittenFails_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("reason");
    QTest::addRow("help to a full disk") << "--help" << false << "No space left on device";
    QTest::addRow("version to a full disk") << "--version" << false << "No space left on device";
    QTest::addRow("help, output closed") << "--help" << true << "Bad file descriptor";
    QTest::addRow("version, output closed") << "--version" << true << "Bad file descriptor";
}

// As other tools do: what was asked for was not shown, so the status is 1.
void TestPrintCommand::outputThatCannotBeWrittenFails()
{
    QFETCH(QString, option);
    QFETCH(bool, closed);
    QFETCH(QString, reason);
    Launch launch;
    launch.outputClosed = closed;
    if (!closed)
        launch.outputFile = QStringLiteral("/dev/full");
    const Run failed = run({ option }, launch);
    QCOMPARE(failed.status, 1);
    QVERIFY2(
        failed.err.contains(QStringLiteral("suujimikke: write error: ") + reason), qPrintable(failed.err));
    QVERIFY2(failed.err.contains(QStringLiteral("標準出力に書き込めません。")), qPrintable(failed.err));
}

// cron, su and ssh give no runtime folder: nothing is said on success, and no
// folder is left in the temporary folder, nor said of one that cannot be made
// there (a read-only /tmp; /proc, where nobody may make one, stands in for it).
void TestPrintCommand::quietWithoutARuntimeFolder_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addRow("temporary folder writable") << true;
    QTest::addRow("temporary folder read-only") << false;
}

void TestPrintCommand::quietWithoutARuntimeFolder()
{
    QFETCH(bool, writable);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
        { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TMPDIR"), writable ? temporary.path() : QStringLiteral("/proc"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(temporary.path());
    for (const QStringList& arguments :
        { QStringList { QStringLiteral("--print-cards"), QStringLiteral("c.pdf") },
            QStringList { QStringLiteral("--version") } }) {
        process.start(QStringLiteral(SUUJIMIKKE_PROGRAM), arguments);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), QString());
    }
    QCOMPARE(QDir(temporary.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("c.pdf") });
}

} // namespace

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "tst_print_command.moc"
