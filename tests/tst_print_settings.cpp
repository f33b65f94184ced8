// The print dialog's choices kept between runs: the file as written and read back,
// and every broken or hostile thing that may lie at its place, which gives the
// choices the program had and never a hang.
#include "printing/print_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using suujimikke::CardColours;
using suujimikke::PrintSettings;

namespace {

// The settings in one line, each as the dialog shows it.
QString described(const PrintSettings& settings)
{
    const suujimikke::CardPrintChoices& c = settings.choices;
    return QStringLiteral("%1 cards, %2, colours %3, %4, %5 a sheet, rules %6 key %7 notes %8, %9 copies "
                          "collated %10, printer「%11」file「%12」")
        .arg(c.cardCount)
        .arg(c.dotCards ? QStringLiteral("dots") : QStringLiteral("numbers"))
        .arg(int(c.colours))
        .arg(QPageSize::name(c.paper.id()))
        .arg(c.cardsPerSheet)
        .arg(c.rulesPage)
        .arg(c.answerKey)
        .arg(c.performerPage)
        .arg(c.copies)
        .arg(c.collateCopies)
        .arg(settings.printerName, settings.fileName);
}

// What the program had before it read the file: unlike the first choices, so that
// a value taken from the file shows.
PrintSettings fallback()
{
    PrintSettings settings;
    settings.choices.cardCount = 6;
    settings.choices.copies = 3;
    settings.choices.paper = QPageSize(QPageSize::JisB5);
    settings.printerName = QStringLiteral("office");
    settings.fileName = QStringLiteral("/home/teacher/cards.pdf");
    return settings;
}

const QString kFallback
    = QStringLiteral("6 cards, numbers, colours 0, JIS B5, 1 a sheet, rules 0 key 0 notes 1, 3 "
                     "copies collated 1, printer「office」file「/home/teacher/cards.pdf」");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs `read` while a FIFO lies at `fifo`. Should it open the FIFO after all and
// wait there for a writer, one comes after a while so that the test ends, and says
// so in `waited`.
template<typename Read> void withRescue(const QString& fifo, std::atomic<bool>& waited, const Read& read)
{
    std::mutex lock;
    std::condition_variable over;
    bool finished = false;
    std::thread rescue([&] {
        std::unique_lock<std::mutex> held(lock);
        if (over.wait_for(held, std::chrono::seconds(20), [&finished] { return finished; }))
            return;
        waited = true;
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });
    read();
    {
        const std::lock_guard<std::mutex> held(lock);
        finished = true;
    }
    over.notify_all();
    rescue.join();
}

} // namespace

class TestPrintSettings : public QObject
{
    Q_OBJECT

private slots:
    void settingsAreReadBackAsWritten();
    void eachBadValueFallsBackAlone_data();
    void eachBadValueFallsBackAlone();
    void hostileFilesGiveTheFallback_data();
    void hostileFilesGiveTheFallback();
    void writingRefusesWhatIsNotAFile();

private:
    QTemporaryDir m_dir;
};

// A class set as a teacher keeps it: the file says it in words, beside what else
// the program keeps there, and reads back.
void TestPrintSettings::settingsAreReadBackAsWritten()
{
    PrintSettings set;
    set.choices.cardCount = 7;
    set.choices.dotCards = true;
    set.choices.colours = CardColours::InkSaving;
    set.choices.paper = QPageSize(QPageSize::JisB4);
    set.choices.cardsPerSheet = 4;
    set.choices.rulesPage = true;
    set.choices.answerKey = true;
    set.choices.performerPage = false;
    set.choices.copies = 32;
    set.choices.collateCopies = false;
    set.printerName = QStringLiteral("教室");
    set.fileName = QStringLiteral("/tmp/かーど 1.pdf");
    // Into a folder that is not there yet, as on a first run.
    const QString path = m_dir.filePath(QStringLiteral("config/suujimikke/suujimikke.conf"));
    QVERIFY(!suujimikke::writePrintSettings(path, set).failed());
    // The windows' size, kept in the same file, stays through a print.
    QVERIFY(writeFile(path, QByteArray("[window]\nsize=150\n")));
    QVERIFY(!suujimikke::writePrintSettings(path, set).failed());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* line : { "[window]", "size=150", "[print]", "cards=7", "face=dots", "colours=ink-saving",
             "paper=B4", "perSheet=4", "rulesPage=true", "answerKey=true", "performerPage=false", "copies=32",
             "collate=false", "target=printer" })
        QVERIFY2(text.contains(QLatin1String(line)), qPrintable(text));
    QCOMPARE(described(suujimikke::readPrintSettings(path, fallback())),
        QStringLiteral(
            "7 cards, dots, colours 2, JIS B4, 4 a sheet, rules 1 key 1 notes 0, 32 copies collated 0, "
            "printer「教室」file「/tmp/かーど 1.pdf」"));

    // To a file: the printer is not named, and the file is the target.
    set.printerName.clear();
    QVERIFY(!suujimikke::writePrintSettings(path, set).failed());
    const PrintSettings toFile = suujimikke::readPrintSettings(path, fallback());
    QCOMPARE(toFile.printerName, QString());
    QCOMPARE(toFile.fileName, QStringLiteral("/tmp/かーど 1.pdf"));
}

void TestPrintSettings::eachBadValueFallsBackAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("read");

    QTest::addRow("nothing of ours") << QByteArray("[other]\ncards=7\n") << kFallback;
    QTest::addRow("out of every range")
        << QByteArray("[print]\ncards=8\nface=both\ncolours=pink\npaper=A5\nperSheet=3\nrulesPage=yes\n"
                      "copies=0\ncollate=1\ntarget=printer\nprinter=\n")
        << kFallback;
    QTest::addRow("too many copies, a negative set")
        << QByteArray("[print]\ncards=-5\ncopies=100000\n") << kFallback;
    QTest::addRow("one good value among bad ones")
        << QByteArray("[print]\ncards=7\ncopies=99999\npaper=A3\n")
        << QStringLiteral("7 cards, numbers, colours 0, A3, 1 a sheet, rules 0 key 0 notes 1, 3 copies "
                          "collated 1, printer「office」file「/home/teacher/cards.pdf」");
    QTest::addRow("a printer named with control characters")
        << QByteArray("[print]\ntarget=printer\nprinter=\"a\\x1b[2Jb\"\n") << kFallback;
    QTest::addRow("the file as target, with its name")
        << QByteArray("[print]\ntarget=file\nfile=/tmp/new.pdf\n")
        << QStringLiteral("6 cards, numbers, colours 0, JIS B5, 1 a sheet, rules 0 key 0 notes 1, 3 copies "
                          "collated 1, printer「」file「/tmp/new.pdf」");
    QTest::addRow("lines of nonsense") << QByteArray("=\n[[[\n\\\n[print\ncards\n==7\n") << kFallback;
    QTest::addRow("binary") << QByteArray("\x00\xff\xfe[print]\x00"
                                          "cards=7\x01\n",
        20) << kFallback;
}

// A value that is missing or out of its range is the program's own; the others
// are read.
void TestPrintSettings::eachBadValueFallsBackAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, read);
    const QString path = m_dir.filePath(QStringLiteral("bad.conf"));
    QVERIFY(writeFile(path, content));
    QCOMPARE(described(suujimikke::readPrintSettings(path, fallback())), read);
}

void TestPrintSettings::hostileFilesGiveTheFallback_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : { "missing", "empty", "folder", "fifo", "device", "link loop", "too large" })
        QTest::addRow("%s", kind) << QString::fromLatin1(kind);
}

// What is no file of settings is not read at all: a FIFO without a writer, which a
// plain open would wait on for ever; a device; a file larger than settings are.
void TestPrintSettings::hostileFilesGiveTheFallback()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("suujimikke.conf"));
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("empty"))
        QVERIFY(writeFile(path, {}));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("suujimikke.conf")));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("link loop"))
        QVERIFY(QFile::link(path, path));
    else if (kind == QLatin1String("too large"))
        QVERIFY(writeFile(path, QByteArray("[print]\ncards=7\n") + QByteArray(64 * 1024, '#')));

    std::atomic<bool> waited { false };
    QString read;
    withRescue(path, waited, [&] { read = described(suujimikke::readPrintSettings(path, fallback())); });
    QVERIFY2(!waited, "the settings waited on the FIFO");
    QCOMPARE(read, kFallback);
}

// Written whole or not at all: over a FIFO or a folder nothing is written, nothing
// waits, and what was there stays.
void TestPrintSettings::writingRefusesWhatIsNotAFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.conf"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    std::atomic<bool> waited { false };
    bool failed = false;
    withRescue(fifo, waited, [&] { failed = suujimikke::writePrintSettings(fifo, fallback()).failed(); });
    QVERIFY(!waited);
    QVERIFY(failed);
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));

    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.conf")));
    QVERIFY(suujimikke::writePrintSettings(dir.filePath(QStringLiteral("folder.conf")), fallback()).failed());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.conf"))).isDir());
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("fifo.conf"), QStringLiteral("folder.conf") }));
}

QTEST_MAIN(TestPrintSettings)
#include "tst_print_settings.moc"
