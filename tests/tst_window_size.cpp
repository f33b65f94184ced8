// The windows' size: the larger size the user chooses in the main window's menu,
// kept in the settings file and read at the next start whatever stands at its path,
// and the program started again smaller where its window would not fit the screen.
#include "main_window_fixture.h"

#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "main_window/size_choice.h"
#include "platform/scale_factor.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using suujimikke::readSizeChoice;
using suujimikke::writeSizeChoice;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The environment a process was started with, as /proc shows it: for the program
// started again, what its first start handed it.
QStringList startingEnvironment(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
}

} // namespace

class TestWindowSize : public MainWindowFixture
{
    Q_OBJECT

public:
    // The menu reads and writes the user's settings: in tests, a folder of QtTest's.
    TestWindowSize() { QStandardPaths::setTestModeEnabled(true); }

private slots:
    void readsWhatWasKept_data();
    void readsWhatWasKept();
    void keepsTheChoice();
    void reportsWhatCannotBeKept_data();
    void reportsWhatCannotBeKept();
    void chosenInTheMenu();
    void namedInHelpAndUsage();
    void scaleFactorForTheApplication();
    void startsAgainSmallerWhereTheWindowDoesNotFit_data();
    void startsAgainSmallerWhereTheWindowDoesNotFit();
};

// What stands at the settings file's path, and the size read from it: only a
// regular file within its bound, naming an offered size, gives one.
void TestWindowSize::readsWhatWasKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("size");
    QTest::addRow("nothing kept") << "none" << QByteArray() << 100;
    for (int size : { 100, 125, 150, 200, 300 })
        QTest::addRow("%d kept", size)
            << "file" << QByteArray("[window]\nsize=") + QByteArray::number(size) + "\n"
            << size;
    QTest::addRow("a size not offered") << "file" << QByteArray("[window]\nsize=175\n") << 100;
    QTest::addRow("not a number") << "file" << QByteArray("[window]\nsize=large\n") << 100;
    QTest::addRow("other settings only") << "file" << QByteArray("[print]\ncards=6\n") << 100;
    QTest::addRow("bytes of no settings file") << "file" << QByteArray("\x01\xff[\0=\n\x7f", 8) << 100;
    QTest::addRow("past its bound") << "file"
                                    << QByteArray("[window]\nsize=150\n") + QByteArray(64 * 1024, '#') << 100;
    QTest::addRow("a link to a kept file") << "link" << QByteArray("[window]\nsize=200\n") << 200;
    QTest::addRow("a folder") << "folder" << QByteArray() << 100;
    QTest::addRow("a named pipe, never written") << "pipe" << QByteArray() << 100;
}

void TestWindowSize::readsWhatWasKept()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suujimikke.conf"));
    if (kind == QLatin1String("file"))
        QVERIFY(writeFile(path, content));
    if (kind == QLatin1String("link")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("kept.conf")), content));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("kept.conf")), path));
    }
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QCOMPARE(readSizeChoice(path), size);
}

// Written whole, into a folder made for it, and read back; a choice made anew
// replaces the one before and keeps the file's other settings, and one made over a
// broken file is kept all the same.
void TestWindowSize::keepsTheChoice()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("suujimikke/suujimikke.conf"));
    QString error;
    QVERIFY2(writeSizeChoice(200, error, path), qPrintable(error));
    QCOMPARE(readSizeChoice(path), 200);
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("[print]\ncards=6\n");
    file.close();
    QVERIFY2(writeSizeChoice(125, error, path), qPrintable(error));
    QCOMPARE(readSizeChoice(path), 125);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("cards=6"));
    file.close();
    // A file of no settings at all is replaced by one that keeps the size.
    QVERIFY(writeFile(path, QByteArray("\x01\xff[\0=\n\x7f", 8)));
    QVERIFY2(writeSizeChoice(300, error, path), qPrintable(error));
    QCOMPARE(readSizeChoice(path), 300);
}

// Nothing is written, and the user is told why, where the file cannot be kept.
void TestWindowSize::reportsWhatCannotBeKept_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addRow("a named pipe at its path") << "pipe" << 150;
    QTest::addRow("a file where its folder should be") << "file as folder" << 150;
    QTest::addRow("a size not offered") << "none" << 175;
}

void TestWindowSize::reportsWhatCannotBeKept()
{
    QFETCH(QString, kind);
    QFETCH(int, size);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("suujimikke.conf"));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == QLatin1String("file as folder")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("suujimikke")), "a file"));
        path = dir.filePath(QStringLiteral("suujimikke/suujimikke.conf"));
    }
    QString error;
    QVERIFY(!writeSizeChoice(size, error, path));
    QVERIFY(!error.isEmpty());
    if (kind == QLatin1String("pipe")) {
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QVERIFY(S_ISFIFO(status.st_mode));
    }
}

// The menu offers the sizes with the one kept checked; a choice is kept, said to a
// screen reader, and checked when the menu opens again. One that cannot be kept is
// reported, and the menu shows what is kept.
void TestWindowSize::chosenInTheMenu()
{
    const QString path = suujimikke::sizeChoicePath();
    QFile::remove(path);
    // A right click, then the submenu opened from the keyboard, as a menu is.
    const auto openSizes = [this]() -> QMenu* {
        // The pointer where the right click is: Qt 6.8's menus take a click on an
        // item only from a pointer that has moved since the menu opened.
        QTest::mouseMove(m_window.get(), QPoint(20, 40));
        QContextMenuEvent click(
            QContextMenuEvent::Mouse, QPoint(20, 40), m_window->mapToGlobal(QPoint(20, 40)));
        QApplication::sendEvent(m_window.get(), &click);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QMenu* sizes = m_window->findChild<QMenu*>(QStringLiteral("Form1_sizeMenu"));
        if (!menu || !sizes || !menu->actions().contains(sizes->menuAction()))
            return nullptr;
        for (int down = 0; down < menu->actions().size() && menu->activeAction() != sizes->menuAction();
            ++down)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Right);
        return QTest::qWaitFor([sizes] { return sizes->isVisible(); }) ? sizes : nullptr;
    };
    const auto checked = [](QMenu* sizes) {
        QStringList on;
        for (const QAction* item : sizes->actions())
            if (item->isChecked())
                on << item->text();
        return on;
    };
    QMenu* sizes = openSizes();
    QVERIFY(sizes);
    QStringList captions;
    for (const QAction* item : sizes->actions())
        captions << item->text();
    QCOMPARE(captions, QStringList({ "ふつう（100%）", "125%", "150%", "200%", "300%" }));
    QCOMPARE(checked(sizes), QStringList { "ふつう（100%）" });
    QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(sizes->actions()[2]).center());
    QCOMPARE(readSizeChoice(), 150);
    QVERIFY2(m_desktop->announcements.value(0).contains(QStringLiteral("150%")),
        qPrintable(m_desktop->announcements.join(QLatin1Char('\n'))));
    QTRY_VERIFY(!QApplication::activePopupWidget());

    sizes = openSizes();
    QVERIFY(sizes);
    QCOMPARE(checked(sizes), QStringList { "150%" });
    QVERIFY(QFile::remove(path));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(sizes->actions()[3]).center());
    QCOMPARE(m_desktop->failures.size(), 1);
    QVERIFY(m_desktop->failures[0].startsWith(QStringLiteral("まどの おおきさを ほぞん できません。")));
    QCOMPARE(checked(sizes), QStringList { "ふつう（100%）" });
    QFile::remove(path);
}

// Where a user learns of it: the rules page of F1's window, and --help.
void TestWindowSize::namedInHelpAndUsage()
{
    const QString menu = QStringLiteral("まどの おおきさ");
    QVERIFY(suujimikke::HelpWindow::text(false, suujimikke::kStartingCode, {}).contains(menu));
    QProcess program;
    program.start(QStringLiteral(SUUJIMIKKE_PROGRAM), { QStringLiteral("--help") });
    QVERIFY(program.waitForFinished());
    const QString usage = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(usage.contains(menu), qPrintable(usage));
}

// QT_SCALE_FACTOR while the application is made: the user's own times the size
// chosen, put back afterwards; in the program started again, as its first start set it.
void TestWindowSize::scaleFactorForTheApplication()
{
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    const auto factor
        = [] { return qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR") : "unset"; };
    qunsetenv("QT_SCALE_FACTOR");
    {
        suujimikke::ScaleFactor scale(1.5);
        QCOMPARE(factor(), QByteArray("1.5"));
        QVERIFY(scale.mayRestart());
        scale.restoreEnvironment();
        QCOMPARE(factor(), QByteArray("unset"));
    }
    qputenv("QT_SCALE_FACTOR", "1.25");
    {
        suujimikke::ScaleFactor scale(2);
        QCOMPARE(factor(), QByteArray("2.5"));
        scale.restoreEnvironment();
        QCOMPARE(factor(), QByteArray("1.25"));
    }
    qputenv("QT_SCALE_FACTOR", "not a number");
    {
        suujimikke::ScaleFactor scale(2);
        QCOMPARE(scale.usersFactor(), 1.0);
        QCOMPARE(factor(), QByteArray("2"));
        scale.restoreEnvironment();
        QCOMPARE(factor(), QByteArray("not a number"));
    }
    qputenv("QT_SCALE_FACTOR", "0.875");
    qputenv("SUUJIMIKKE_USERS_SCALE_FACTOR", "unset");
    {
        suujimikke::ScaleFactor scale(2);
        QCOMPARE(factor(), QByteArray("0.875"));
        QVERIFY(!scale.mayRestart());
        scale.restoreEnvironment();
        QCOMPARE(factor(), QByteArray("unset"));
        QVERIFY(!qEnvironmentVariableIsSet("SUUJIMIKKE_USERS_SCALE_FACTOR"));
    }
    if (!before.isNull())
        qputenv("QT_SCALE_FACTOR", before);
}

// The real program on a screen of 800 x 500 device pixels, where its window of some
// 664 x 600 pixels with a title bar of common size fits at 0.75: it starts itself
// again at that scale, with what the user had, and the size chosen, taken into it.
void TestWindowSize::startsAgainSmallerWhereTheWindowDoesNotFit_data()
{
    QTest::addColumn<QString>("usersFactor");
    QTest::addColumn<int>("chosenSize");
    QTest::addColumn<QString>("startedAgainWith");
    QTest::addColumn<QString>("usersFactorPassed");
    QTest::addRow("at the desktop's scale") << QString() << 100 << "0.75" << "unset";
    QTest::addRow("with QT_SCALE_FACTOR set") << "1.2" << 100 << "0.75" << "1.2";
    QTest::addRow("with a larger size chosen") << QString() << 200 << "0.75" << "unset";
}

void TestWindowSize::startsAgainSmallerWhereTheWindowDoesNotFit()
{
    QFETCH(QString, usersFactor);
    QFETCH(int, chosenSize);
    QFETCH(QString, startedAgainWith);
    QFETCH(QString, usersFactorPassed);
    QTemporaryDir home;
    const QString screen = home.filePath(QStringLiteral("screen.json"));
    QVERIFY(writeFile(screen,
        R"({ "screens": [ { "name": "Small", "x": 0, "y": 0, "width": 800, "height": 500,
             "logicalDpi": 96, "logicalBaseDpi": 96 } ] })"));
    QString error;
    QVERIFY(writeSizeChoice(
        chosenSize, error, home.filePath(QStringLiteral(".config/suujimikke/suujimikke.conf"))));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screen);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.remove(QStringLiteral("SUUJIMIKKE_USERS_SCALE_FACTOR"));
    if (usersFactor.isEmpty())
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    else
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), usersFactor);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_data->root());
    program.start(QStringLiteral(SUUJIMIKKE_PROGRAM), QStringList());
    QVERIFY(program.waitForStarted());

    QStringList started;
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        started = startingEnvironment(program.processId());
        if (started.contains(QStringLiteral("SUUJIMIKKE_USERS_SCALE_FACTOR=") + usersFactorPassed))
            break;
        QTest::qWait(50);
    }
    program.kill();
    program.waitForFinished();
    QVERIFY2(started.contains(QStringLiteral("SUUJIMIKKE_USERS_SCALE_FACTOR=") + usersFactorPassed),
        qPrintable(started.filter(QStringLiteral("SCALE")).join(QLatin1Char(' '))));
    QVERIFY2(started.contains(QStringLiteral("QT_SCALE_FACTOR=") + startedAgainWith),
        qPrintable(started.filter(QStringLiteral("SCALE")).join(QLatin1Char(' '))));
}

QTEST_MAIN(TestWindowSize)
#include "tst_window_size.moc"
