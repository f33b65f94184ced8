// Long runs and the working directory: what thousands of searches and hundreds of
// about windows leave behind, and that the program writes nothing.
#include "data_directory.h"
#include "fake_desktop.h"
#include "main_window_driver.h"

#include "about_window/form2.h"
#include "help_window/help_window.h"
#include "main_window/form1.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define SUUJIMIKKE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUUJIMIKKE_ASAN 1
#endif
#endif

using suujimikke::Form1;
using suujimikke::Form2;
using suujimikke::HelpWindow;

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Every file and folder below `root` with its size, time and content.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray fingerprint = QByteArray::number(info.size()) + ' '
            + QByteArray::number(info.lastModified().toMSecsSinceEpoch());
        QFile file(path);
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            fingerprint += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        entries.insert(path.mid(root.size()), fingerprint);
    }
    return entries;
}

// Resident memory may move by a page or two of caches, not by what a leak leaves.
void verifyResidentNear(qint64 before)
{
#ifdef SUUJIMIKKE_ASAN
    Q_UNUSED(before);
    qInfo("resident memory not compared: the address sanitizer holds freed memory back");
#else
    const qint64 grown = residentKiB() - before;
    QVERIFY2(grown < 2048, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
#endif
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void thousandsOfSearchesLeaveNothingBehind();
    void hundredsOfAboutWindowsLeaveNothingBehind();
    void hundredsOfHelpOpeningsLeaveNothingBehind();
    void writesNothing();
    void workingFolderMadeAgainIsFound();

private:
    void openAndCloseAbout();
    void openAndCloseHelp();

    std::unique_ptr<DataDirectory> m_data;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<Form1> m_window;
    std::unique_ptr<MainWindowDriver> m_user;
};

void TestFaults::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_data = std::make_unique<DataDirectory>();
}

void TestFaults::init()
{
    m_desktop = std::make_unique<FakeDesktop>();
    m_window = std::make_unique<Form1>(*m_desktop);
    m_user = std::make_unique<MainWindowDriver>(*m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestFaults::cleanup()
{
    m_user.reset();
    m_window.reset();
    m_desktop.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestFaults::openAndCloseAbout()
{
    QPointer<Form2> about = m_user->openAbout();
    QVERIFY(about);
    QVERIFY(!m_window->isEnabled());
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!about);
    QVERIFY(m_window->isEnabled());
}

// F1 and Esc, as the user opens and closes the help window.
void TestFaults::openAndCloseHelp()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QPointer<HelpWindow> help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(help && !help->isVisible());
}

void TestFaults::thousandsOfSearchesLeaveNothingBehind()
{
    m_user->answer(QStringLiteral("PPAAP"));
    // Warm up first: the first searches load plugins and fill caches once.
    for (int i = 0; i < 200; ++i)
        m_user->click(QStringLiteral("Tansaku"));
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 10000; ++i) {
        m_user->click(QStringLiteral("Tansaku"));
        if (i % 1000 == 999) {
            // Now and then a reset, and an error search with its beep.
            m_user->click(QStringLiteral("Command1"));
            m_user->click(QStringLiteral("Tansaku"));
            m_user->answer(QStringLiteral("PPAAP"));
        }
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    QCOMPARE(m_desktop->beeps, 10);
    QVERIFY(m_desktop->failures.isEmpty());
    verifyResidentNear(resident);
}

void TestFaults::hundredsOfAboutWindowsLeaveNothingBehind()
{
    for (int i = 0; i < 20; ++i)
        openAndCloseAbout();
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 500; ++i) {
        openAndCloseAbout();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    QCOMPARE(m_desktop->keptAbove.size(), 520);
    verifyResidentNear(resident);
}

void TestFaults::hundredsOfHelpOpeningsLeaveNothingBehind()
{
    for (int i = 0; i < 40; ++i)
        openAndCloseHelp();
    const qsizetype widgets = QApplication::allWidgets().size();
    const qint64 resident = residentKiB();

    for (int i = 0; i < 600; ++i) {
        openAndCloseHelp();
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(QApplication::allWidgets().size(), widgets);
    verifyResidentNear(resident);
}

// A search, a reset and the about window leave the working directory and its data
// directory exactly as they were.
void TestFaults::writesNothing()
{
    const QMap<QString, QByteArray> before = snapshot(m_data->root());
    m_user->answer(QStringLiteral("PAPAA"));
    m_user->click(QStringLiteral("Tansaku"));
    m_user->click(QStringLiteral("Command1"));
    m_user->click(QStringLiteral("Tansaku"));
    openAndCloseAbout();
    m_window->close();
    QCOMPARE(snapshot(m_data->root()), before);
}

// The working folder deleted and made again at its path while the program runs: the
// next search reads the pictures of the new one. Deleted for good, it is named.
void TestFaults::workingFolderMadeAgainIsFound()
{
    DataDirectory working;
    Form1 window(*m_desktop);
    const MainWindowDriver user(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    user.answer(QStringLiteral("PPAAP"));

    QVERIFY(QDir(working.root()).removeRecursively());
    QVERIFY(QDir().mkpath(working.root() + QStringLiteral("/data")));
    QVERIFY(QFile::copy(
        m_data->file(QStringLiteral("number-d-19.gif")), working.file(QStringLiteral("number-d-19.gif"))));
    user.click(QStringLiteral("Tansaku"));
    QCOMPARE(m_desktop->failures, QStringList());
    QCOMPARE(user.control<QLabel>(QStringLiteral("Picture100"))
                 ->pixmap()
                 .toImage()
                 .convertToFormat(QImage::Format_ARGB32),
        m_data->picture(19));

    QVERIFY(QDir(working.root()).removeRecursively());
    user.click(QStringLiteral("Tansaku"));
    QCOMPARE(m_desktop->failures.size(), 1);
    QVERIFY2(m_desktop->failures.first().contains(
                 QStringLiteral("作業フォルダ「%1」がなくなりました").arg(working.root())),
        qPrintable(m_desktop->failures.first()));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
