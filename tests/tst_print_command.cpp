// The real program on the command line, started with no display and no platform
// chosen: the PDF it writes is read back with poppler's tools, page by page. What
// the file system refuses it is shown through limits set in the child process.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define SUUJIMIKKE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUUJIMIKKE_ASAN 1
#endif
#endif

namespace {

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
    rlim_t addressSpaceLimit = RLIM_INFINITY;
    bool outputClosed = false;
    QString outputFile;
    // Started through the shell, for arguments that are not text.
    QString shellCommand;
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
        struct stat status
        {
        };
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

    void printsEveryCardOnItsOwnPage_data();
    void printsEveryCardOnItsOwnPage();
    void paperIsTheOneAskedFor_data();
    void paperIsTheOneAskedFor();
    void writesAWholeFile_data();
    void writesAWholeFile();
    void refusesWhatCannotBeWritten_data();
    void refusesWhatCannotBeWritten();
    void takesTheNameAsTyped();
    void runningOutOfMemoryIsReported();
    void wrongCommandLinesAreExplained_data();
    void wrongCommandLinesAreExplained();
    void helpAndVersion();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
    void quietWithoutARuntimeFolder();

private:
    Run run(const QStringList& arguments, const Launch& launch = {}) const;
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
Run TestPrintCommand::run(const QStringList& arguments, const Launch& launch) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    if (!launch.outputFile.isEmpty())
        process.setStandardOutputFile(launch.outputFile);
    process.setChildProcessModifier([launch] {
        const rlimit fileSize { launch.fileSizeLimit, launch.fileSizeLimit };
        const rlimit addressSpace { launch.addressSpaceLimit, launch.addressSpaceLimit };
        ::setrlimit(RLIMIT_FSIZE, &fileSize);
        ::setrlimit(RLIMIT_AS, &addressSpace);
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
    struct stat status
    {
    };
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
    QFile old(dir.filePath(QStringLiteral("old.pdf")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray("%PDF-1.4 an older set of cards\n").repeated(300));
    old.close();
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
    struct stat status
    {
    };
    QCOMPARE(::stat((folder + "/\xff.pdf").constData(), &status), 0);
    QVERIFY(status.st_size > 10000);
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("another file"));
    // Qt has no name for that file: the two names read the same to it.
    QCOMPARE(::unlink((folder + "/\xff.pdf").constData()), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList { QFile::decodeName(replaced).mid(dir.path().size() + 1) });
}

// However little memory there is, the program either writes the file or says that
// memory ran out, with status 1 and the old file as it was; it never aborts.
void TestPrintCommand::runningOutOfMemoryIsReported()
{
#ifdef SUUJIMIKKE_ASAN
    QSKIP("the address sanitizer needs more address space than any of these limits");
#endif
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("old.pdf"));
    QCOMPARE(run({ QStringLiteral("--print-cards"), pdf }).status, 0);
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::ReadOnly));
    const QByteArray bytes = old.readAll();
    old.close();

    int outOfMemory = 0;
    for (rlim_t megabytes = 200; megabytes >= 70; megabytes -= 10) {
        Launch launch;
        launch.addressSpaceLimit = megabytes << 20;
        const Run limited = run(
            { QStringLiteral("--print-cards"), pdf, QStringLiteral("--cards"), QStringLiteral("7") }, launch);
        const QString row
            = QStringLiteral("%1 MiB: status %2, %3").arg(megabytes).arg(limited.status).arg(limited.err);
        // 127: too little for the dynamic loader to start the program at all.
        QVERIFY2(limited.status == 0 || limited.status == 1 || limited.status == 127, qPrintable(row));
        if (limited.status == 0) {
            QCOMPARE(pageCount(pdf), 8);
            continue;
        }
        if (limited.status == 1) {
            ++outOfMemory;
            QVERIFY2(limited.err.contains(QStringLiteral("メモリが足りません。")), qPrintable(row));
            QVERIFY2(limited.err.contains(QStringLiteral("not enough memory")), qPrintable(row));
        }
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray now = old.readAll();
        old.close();
        QVERIFY2(now == bytes || pageCount(pdf) == 8, qPrintable(row));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    QVERIFY(outOfMemory > 0);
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
// folder is made in the temporary folder.
void TestPrintCommand::quietWithoutARuntimeFolder()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name :
        { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR" })
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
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
