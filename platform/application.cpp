#include "platform/application.h"

#include "platform/desktop.h"
#include "startup/out_of_memory.h"

#include <csignal>
#include <new>
#include <thread>

#include <unistd.h>

namespace suujimikke {

namespace {

Desktop* g_report = nullptr;
std::thread::id g_windowThread;
QtMessageHandler g_previousMessages = nullptr;

// The report box needs some memory: what the failed work held is free again
// once the exception has left it, which is most often enough. Running out again
// while the box is made or shown, the box is given up. Outside the window's
// thread no box can be shown.
void reportToWindow() noexcept
{
    if (!g_report || std::this_thread::get_id() != g_windowThread)
        return;
    try {
        g_report->reportFailure(
            nullptr, QStringLiteral("メモリが たりません。\nすうじみっけを おわります。"));
    } catch (...) {
    }
}

void windowSystemMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (windowSystemRanOutOfMemory(message))
        endForWantOfMemory(ReportToWindow::Skip);
    if (g_previousMessages)
        g_previousMessages(type, context, message);
}

// How long tearing the windows and Qt down may take once the event loop has
// ended: far longer than it ever does.
constexpr unsigned kTeardownSeconds = 10;

// 終了 ends the program whatever the teardown waits for (a helper thread of Qt's
// that never started, a connection that no longer answers): the user asked for the
// end, and nothing is left to save.
void endSoonAfterTheLoop()
{
    struct sigaction end {};
    end.sa_handler = [](int) { ::_exit(0); };
    sigemptyset(&end.sa_mask);
    ::sigaction(SIGALRM, &end, nullptr);
    ::alarm(kTeardownSeconds);
}

} // namespace

bool windowSystemRanOutOfMemory(const QString& message)
{
    // Qt's words, as Qt 6.4 to 6.8 put them: 3 is libxcb's "insufficient
    // memory", 12 the system's ENOMEM. Compared in place, allocating nothing.
    const auto startsWith
        = [&message](const char* words) { return message.startsWith(QLatin1String(words)); };
    if (startsWith("QThread::start: Thread creation error"))
        return true;
    if (startsWith("The X11 connection broke"))
        return message.contains(QLatin1String("(code 3)")) || message.contains(QLatin1String("(error 3)"));
    return startsWith("failed to mmap segment from X server (12:") || startsWith("shmat() failed (12:");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

Application::~Application()
{
    setReportBeforeEnd(nullptr);
    g_report = nullptr;
}

int Application::runWindows(Desktop& desktop, const std::function<int()>& windows)
{
    g_report = &desktop;
    g_windowThread = std::this_thread::get_id();
    setReportBeforeEnd(reportToWindow);
    g_previousMessages = qInstallMessageHandler(windowSystemMessages);
    connect(this, &QCoreApplication::aboutToQuit, this, endSoonAfterTheLoop);
    try {
        return windows();
    } catch (const std::bad_alloc&) {
        endForWantOfMemory();
    }
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        endForWantOfMemory();
    }
}

} // namespace suujimikke
