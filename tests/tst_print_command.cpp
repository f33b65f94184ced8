// The real program on the command line, started with no display and no platform
// chosen: the PDF it writes is read back with poppler's tools, page by page.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

class TestPrintCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void printsEveryCardOnItsOwnPage_data();
    void printsEveryCardOnItsOwnPage();
    void paperIsTheOneAskedFor_data();
    void paperIsTheOneAskedFor();
    void replacesARegularFile();
    void refusesWhatCannotBeWritten_data();
    void refusesWhatCannotBeWritten();
    void wrongCommandLinesAreExplained_data();
    void wrongCommandLinesAreExplained();
    void helpAndVersion();

private:
    Run run(const QStringList& arguments) const;
    Run tool(const QString& name, const QStringList& arguments) const;
    int pageCount(const QString& pdf) const;
    QImage page(const QString& pdf, int number) const;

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
Run TestPrintCommand::run(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(SUUJIMIKKE_PROGRAM), arguments);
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

QImage TestPrintCommand::page(const QString& pdf, int number) const
{
    const QString prefix = m_dir.filePath(QStringLiteral("page"));
    tool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
            QStringLiteral("-f"), QString::number(number), QStringLiteral("-l"), QString::number(number), pdf,
            prefix });
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

void TestPrintCommand::printsEveryCardOnItsOwnPage_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("inkSaving");
    QTest::addColumn<QStringList>("captions");

    const QStringList captions { "壱", "弐", "参", "四", "五", "六", "七" };
    for (int cards : { 5, 6, 7 }) {
        QTest::addRow("%d cards in colour", cards) << cards << false << captions.mid(0, cards);
        QTest::addRow("%d cards ink-saving", cards) << cards << true << captions.mid(0, cards);
    }
}

// Each card's page holds its caption and exactly the numbers whose binary digit of
// that card is 1, in ascending order; one page for the performer follows.
void TestPrintCommand::printsEveryCardOnItsOwnPage()
{
    QFETCH(int, cards);
    QFETCH(bool, inkSaving);
    QFETCH(QStringList, captions);

    const QString pdf = m_dir.filePath(QStringLiteral("cards.pdf"));
    QStringList arguments { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"),
        QString::number(cards) };
    if (inkSaving)
        arguments << QStringLiteral("--ink-saving");
    const Run printed = run(arguments);
    QCOMPARE(printed.status, 0);
    QCOMPARE(printed.err, QString());
    QCOMPARE(printed.out, QString());
    QCOMPARE(pageCount(pdf), cards + 1);

    const int largest = (1 << cards) - 1;
    for (int card = 1; card <= cards; ++card) {
        const Run text = tool(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QString::number(card), QStringLiteral("-l"), QString::number(card), pdf,
                QStringLiteral("-") });
        QCOMPARE(text.status, 0);
        QList<int> expected;
        for (int n = 1; n <= largest; ++n) {
            if (QString::number(n, 2).rightJustified(cards, QLatin1Char('0'))[cards - card]
                == QLatin1Char('1'))
                expected << n;
        }
        QList<int> found;
        for (const QString& word :
            text.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            bool number = false;
            const int n = word.toInt(&number);
            if (number)
                found << n;
            else
                QCOMPARE(word, captions[card - 1]);
        }
        QCOMPARE(found, expected);
    }
    const Run notes = tool(QStringLiteral("pdftotext"),
        { QStringLiteral("-f"), QString::number(cards + 1), QStringLiteral("-l"), QString::number(cards + 1),
            pdf, QStringLiteral("-") });
    QVERIFY(notes.out.contains(QStringLiteral("1 から %1 まで").arg(largest)));

    // The first card as drawn: red cells in colour; in ink-saving nothing but grey
    // tones, and mostly white paper.
    const QImage first = page(pdf, 1);
    QVERIFY(!first.isNull());
    int red = 0;
    int coloured = 0;
    int white = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QColor c = first.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            coloured
                += std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() })
                > 24;
            white += c.lightness() > 245;
        }
    }
    const int area = first.width() * first.height();
    if (inkSaving) {
        QCOMPARE(coloured, 0);
        QVERIFY2(white > area * 8 / 10, qPrintable(QString::number(double(white) / area)));
    } else {
        QVERIFY2(red > area / 10, qPrintable(QString::number(double(red) / area)));
    }
}

void TestPrintCommand::paperIsTheOneAskedFor_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("size");
    QTest::addRow("A4") << "A4"
                        << "595 x 842 pts (A4)";
    QTest::addRow("Letter") << "letter"
                            << "612 x 792 pts (letter)";
}

void TestPrintCommand::paperIsTheOneAskedFor()
{
    QFETCH(QString, paper);
    QFETCH(QString, size);
    const QString pdf = m_dir.filePath(QStringLiteral("paper.pdf"));
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf, QStringLiteral("--paper"), paper }).status, 0);
    QVERIFY(
        tool(QStringLiteral("pdfinfo"), { pdf }).out.contains(QStringLiteral("Page size:       ") + size));
}

void TestPrintCommand::replacesARegularFile()
{
    const QString pdf = m_dir.filePath(QStringLiteral("old.pdf"));
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(500000, 'x'));
    old.close();
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf }).status, 0);
    QCOMPARE(pageCount(pdf), 6);
    QVERIFY(QFileInfo(pdf).size() < 500000);
}

void TestPrintCommand::refusesWhatCannotBeWritten_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder") << "folder"
                              << "Is a directory";
    QTest::addRow("under a regular file") << "file/cards.pdf"
                                          << "Not a directory";
    QTest::addRow("in a missing folder") << "missing/cards.pdf"
                                         << "No such file or directory";
    QTest::addRow("a pipe") << "pipe"
                            << "";
    QTest::addRow("a device") << "/dev/null"
                              << "not a regular file";
}

// A clear message naming the file, a failure status, and nothing changed: the
// pipe is not waited on and stays a pipe, the device is not written.
void TestPrintCommand::refusesWhatCannotBeWritten()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const QDir dir(m_dir.path());
    dir.mkpath(QStringLiteral("folder"));
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    if (!QFileInfo::exists(pipe))
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const QString target = QDir::isAbsolutePath(path) ? path : dir.filePath(path);
    const Run refused
        = run({ QStringLiteral("--print-cards"), target, QStringLiteral("--cards"), QStringLiteral("6") });
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("cannot write the cards to %1").arg(target)),
        qPrintable(refused.err));
    QVERIFY2(
        refused.err.contains(QStringLiteral("「%1」に書き込めません").arg(target)), qPrintable(refused.err));
    QVERIFY2(refused.err.contains(reason), qPrintable(refused.err));
    QCOMPARE(file.size(), 0);
    QVERIFY(QFileInfo(pipe).isSymLink() || !QFileInfo(pipe).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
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
    QTest::addRow("cards alone") << QStringList { "--cards", "6" } << "go with --print-cards";
    QTest::addRow("ink-saving alone") << QStringList { "--ink-saving" } << "go with --print-cards";
    QTest::addRow("other paper") << QStringList { "--print-cards", "x.pdf", "--paper", "A5" }
                                 << "--paper takes A4 or Letter, not \"A5\"";
    QTest::addRow("unknown option") << QStringList { "--print-cards", "x.pdf", "--colour" }
                                    << "Unknown option 'colour'";
    QTest::addRow("stray argument") << QStringList { "--print-cards", "x.pdf", "y.pdf" }
                                    << "unexpected argument: y.pdf";
}

void TestPrintCommand::wrongCommandLinesAreExplained()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run wrong = run(arguments);
    QCOMPARE(wrong.status, 2);
    QVERIFY2(wrong.err.contains(message), qPrintable(wrong.err));
    QVERIFY2(wrong.err.contains(QStringLiteral("--help")), qPrintable(wrong.err));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("x.pdf"))));
}

void TestPrintCommand::helpAndVersion()
{
    const Run help = run({ QStringLiteral("--help") });
    QCOMPARE(help.status, 0);
    for (const char* option :
        { "--print-cards <FILE.pdf>", "--cards <5|6|7>", "--ink-saving", "--paper", "--version" })
        QVERIFY2(help.out.contains(QLatin1String(option)), option);
    QCOMPARE(help.err, QString());

    const Run version = run({ QStringLiteral("--version") });
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QStringLiteral("suujimikke 1.02\n"));
}

} // namespace

QTEST_GUILESS_MAIN(TestPrintCommand)
#include "tst_print_command.moc"
