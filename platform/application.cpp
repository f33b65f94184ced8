#include "platform/application.h"

#include "platform/desktop.h"
#include "startup/out_of_memory.h"

#include <QThread>

#include <new>

#include <unistd.h>

namespace suujimikke {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

int Application::runWindows(Desktop& desktop, const std::function<int()>& windows)
{
    m_report = &desktop;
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

void Application::endForWantOfMemory()
{
    // The terminal is told first, as that needs no memory. The report box needs
    // some: what the failed work held is free again once the exception has left
    // it, which is most often enough. Running out again while the box is made or
    // shown, the box is given up; the program ends all the same. Outside the
    // window's thread no box can be shown.
    sayMemoryRanOut();
    if (!m_ending && m_report && QThread::currentThread() == thread()) {
        m_ending = true;
        try {
            m_report->reportFailure(
                nullptr, QStringLiteral("メモリが足りません。\nすうじみっけを終わります。"));
        } catch (...) {
        }
    }
    ::_exit(1);
}

} // namespace suujimikke
