// Memory that runs out in the window ends the program at once: the message on
// standard error, the report shown where it can be, status 1, and a file being
// printed left as it was. Each case runs in a child process of this test, which
// the ending must end: the child makes memory run out at a chosen point of our
// own (the desktop it is given, a timer in the print dialog's loop, the failing
// painter at the first text printed, a thread it starts beyond the address space it
// leaves itself), never where a machine's libraries happen to.
#include "address_sanitizer.h"
#include "data_directory.h"
#include "older_cards.h"

#include "main_window/main_window.h"
#include "platform/application.h"
#include "platform/desktop.h"
#include "startup/out_of_memory.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>
#include <string_view>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The child's desktop: what it reports goes to standard output, for the test to
// read, with whether the main window is still there (the report of memory that
// ran out in an event comes before anything is torn down); its bell and its
// report can be made to run out of memory.
class ChildDesktop final : public suujimikke::Desktop
{
public:
    void beep() override
    {
        if (beepRunsOut)
            throw std::bad_alloc();
    }
    void keepAbove(QWidget&) override { }
    void keepOffTaskBar(QWidget&) override { }
    void openAddress(const QUrl&, const std::function<void(const QString&)>&) override { }
    void announce(QWidget&, const QString&) override { }
    void tieToOwner(QWidget&, QWidget&) override { }
    bool leaveTitleBarToWindow(QWidget&) override { return false; }
    bool hidesWindowsUntold() override { return false; }
    bool placesWindowsUntold() override { return false; }
    void reportFailure(QWidget*, const QString& message) override
    {
        if (reportRunsOut)
            throw std::bad_alloc();
        // As a library left short would, inside the box.
        if (reportCrashes)
            std::raise(SIGSEGV);
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool overWindow = std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
            return qobject_cast<suujimikke::MainWindow*>(window) && window->isVisible();
        });
        std::printf("report%s: %s\n", overWindow ? " over the window" : "",
            qPrintable(QString(message).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    }

    bool beepRunsOut = false;
    bool reportRunsOut = false;
    bool reportCrashes = false;
};

// A thread that cannot be started, as none can once the address space is spent:
// the process may map little more than it has, and the thread's stack is large.
void startThreadBeyondTheLimit(QObject* context)
{
    QFile status(QStringLiteral("/proc/self/status"));
    qint64 mappedKiB = 0;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                mappedKiB = line.mid(7).trimmed().split(' ').value(0).toLongLong();
        }
    }
    const rlim_t limit = rlim_t(mappedKiB + 64 * 1024) * 1024;
    const rlimit addressSpace { limit, limit };
    if (mappedKiB == 0 || ::setrlimit(RLIMIT_AS, &addressSpace) != 0)
        QCoreApplication::exit(3);
    auto* thread = new QThread(context);
    thread->setStackSize(1024u * 1024u * 1024u);
    thread->start();
}

// Calls `act` once a visible modal dialog is open, from the dialog's own loop.
void whenDialogOpens(QObject* context, const std::function<void(QDialog*)>& act)
{
    auto* timer = new QTimer(context);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        act(dialog);
    });
    timer->start();
}

// What is torn down after the window's loop, made to wait for ever if asked.
struct Teardown
{
    bool hangs = false;
    ~Teardown()
    {
        while (hangs)
            ::pause();
    }
};

// A child's case, as main() would run the window. `pdf` is the file to print to.
int runCase(std::string_view name, const QString& pdf, int argc, char* argv[])
{
    suujimikke::endUncaughtOutOfMemory();
    suujimikke::Application app(argc, argv);
    Teardown teardown;
    teardown.hangs = name == "quit, teardown hangs";
    ChildDesktop desktop;
    return app.runWindows(desktop, [&] {
        suujimikke::MainWindow window(desktop);
        if (name == "window start")
            throw std::bad_alloc();
        window.show();
        const auto search = [&window] {
            QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Tansaku")), Qt::LeftButton);
        };
        // Ctrl+P as the user presses it, once the window is active.
        const auto openPrintDialog = [&window] {
            window.activateWindow();
            QTimer::singleShot(0, &window, [&window] {
                if (!QTest::qWaitForWindowActive(&window))
                    QCoreApplication::exit(3);
                QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
            });
        };
        if (name == "quit, teardown hangs") {
            QTimer::singleShot(0, &window, [&window] {
                QTest::mouseClick(window.findChild<QWidget*>(QStringLiteral("Command3")), Qt::LeftButton);
            });
        } else if (name == "thread cannot start") {
            QTimer::singleShot(0, &window, [&window] { startThreadBeyondTheLimit(&window); });
        } else if (name == "report crashes") {
            desktop.beepRunsOut = true;
            desktop.reportCrashes = true;
            QTimer::singleShot(0, &window, search);
        } else if (name == "search") {
            desktop.beepRunsOut = true;
            QTimer::singleShot(0, &window, search);
        } else if (name == "report runs out too") {
            desktop.beepRunsOut = true;
            desktop.reportRunsOut = true;
            QTimer::singleShot(0, &window, search);
        } else if (name == "print dialog") {
            whenDialogOpens(&window, [](QDialog*) { throw std::bad_alloc(); });
            QTimer::singleShot(0, &window, openPrintDialog);
        } else if (name == "printing to a file") {
            whenDialogOpens(&window, [&pdf](QDialog* dialog) {
                auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                const auto failAtNextText
                    = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "failAtNextText"));
                if (!printers || !file || !failAtNextText)
                    QCoreApplication::exit(3);
                printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
                file->setText(pdf);
                failAtNextText(1);
                dialog->accept();
            });
            QTimer::singleShot(0, &window, openPrintDialog);
        }
        // A case that never runs out ends on its own, with a status the test refuses.
        QTimer::singleShot(30000, &window, [] { QCoreApplication::exit(4); });
        return QApplication::exec();
    });
}

} // namespace

class TestOutOfMemory : public QObject
{
    Q_OBJECT

private slots:
    void endsAtOnceWithItsMessage_data();
    void endsAtOnceWithItsMessage();
    void quitEndsWhateverTheTeardownWaitsFor();
    void windowSystemMessagesOfMemory_data();
    void windowSystemMessagesOfMemory();
};

void TestOutOfMemory::endsAtOnceWithItsMessage_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("report");
    const QString report = QStringLiteral(": メモリが たりません。 すうじみっけを おわります。\n");
    QTest::addRow("window start") << "window start" << "report" + report;
    QTest::addRow("search") << "search" << "report over the window" + report;
    QTest::addRow("print dialog") << "print dialog" << "report over the window" + report;
    QTest::addRow("printing to a file") << "printing to a file" << "report over the window" + report;
    QTest::addRow("report runs out too") << "report runs out too" << QString();
    QTest::addRow("report crashes") << "report crashes" << QString();
    // The window system is short itself: no report is tried through it.
    QTest::addRow("thread cannot start") << "thread cannot start" << QString();
}

void TestOutOfMemory::endsAtOnceWithItsMessage()
{
    QFETCH(QString, where);
    QFETCH(QString, report);
#ifdef SUUJIMIKKE_ASAN
    if (where == QLatin1String("thread cannot start"))
        QSKIP("the address sanitizer's own allocator needs room the limit no longer leaves");
#endif
    const DataDirectory data;
    const QString pdf = data.root() + QStringLiteral("/cards.pdf");
    const QByteArray& bytes = olderCards();
    QVERIFY(writeOlderCards(pdf));
    QFile old(pdf);
    const QStringList before = QDir(data.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SUUJIMIKKE_FAILING_PAINTER));
    // The address sanitizer's runtime wants to be loaded first, before any other.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(data.root());
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--case"), where, pdf });
    QVERIFY(child.waitForFinished(60000));
    const QString err = QString::fromUtf8(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 1, qPrintable(err));
    QVERIFY2(
        err.contains(QStringLiteral("suujimikke: メモリが足りません。\nsuujimikke: not enough memory\n")),
        qPrintable(err));
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), report);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), bytes);
    QCOMPARE(QDir(data.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
}

// 終了 ends the program even when what is torn down after the event loop waits for
// ever, as a helper thread that never started would have it wait.
void TestOutOfMemory::quitEndsWhateverTheTeardownWaitsFor()
{
    const DataDirectory data;
    QProcess child;
    child.setWorkingDirectory(data.root());
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--case"), QStringLiteral("quit, teardown hangs"),
            data.root() + QStringLiteral("/x.pdf") });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void TestOutOfMemory::windowSystemMessagesOfMemory_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ranOut");
    QTest::addRow("thread, no memory")
        << "QThread::start: Thread creation error (Resource temporarily unavailable)" << true;
    QTest::addRow("thread, other reason")
        << "QThread::start: Thread creation error (Invalid argument)" << true;
    QTest::addRow("thread stack size")
        << "QThread::start: Thread stack size error (Invalid argument)" << false;
    QTest::addRow("X connection, memory, Qt 6.4")
        << "The X11 connection broke: Out of memory (code 3)" << true;
    QTest::addRow("X connection, memory, event loop")
        << "The X11 connection broke (error 3). Did the X11 server die?" << true;
    QTest::addRow("X server gone") << "The X11 connection broke (error 1). Did the X11 server die?" << false;
    QTest::addRow("X connection, request too long")
        << "The X11 connection broke: Maximum allowed requested length exceeded (code 4)" << false;
    QTest::addRow("shared image, no memory")
        << "failed to mmap segment from X server (12: Cannot allocate memory) for size 307200" << true;
    QTest::addRow("shared image, other reason")
        << "failed to mmap segment from X server (13: Permission denied) for size 307200" << false;
    QTest::addRow("shared segment attached, no memory")
        << "shmat() failed (12: Cannot allocate memory) for id 5" << true;
    QTest::addRow("shared segment made, system limit")
        << "shmget() failed (12: Cannot allocate memory) for size 307200" << false;
    QTest::addRow("quoted inside another") << "a file named QThread::start: Thread creation error" << false;
}

// Which of Qt's messages end the program for want of memory.
void TestOutOfMemory::windowSystemMessagesOfMemory()
{
    QFETCH(QString, message);
    QFETCH(bool, ranOut);
    QCOMPARE(suujimikke::windowSystemRanOutOfMemory(message), ranOut);
}

int main(int argc, char* argv[])
{
    if (argc == 4 && std::string_view(argv[1]) == "--case")
        return runCase(argv[2], QString::fromLocal8Bit(argv[3]), argc, argv);
    QApplication app(argc, argv);
    TestOutOfMemory test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_out_of_memory.moc"
