// The program's application object: Qt's, with running out of memory ended in one
// place. main.cpp makes it; the window's tests make it in a child process of theirs.
#pragma once

#include <QApplication>

#include <functional>

namespace suujimikke {

class Desktop;

// Qt does not let an exception pass through its event loop, so one that an event
// handler throws is caught where Qt delivers the event: a std::bad_alloc there, or
// while the windows are built, ends the program through endForWantOfMemory(),
// with the desktop's report shown where memory still allows. So does memory that
// runs out in the window system, which Qt only tells of in its messages: then at
// once, with no report. Anything else passes on as before.
class Application final : public QApplication
{
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Runs `windows` (building the windows and running the event loop) with
    // `desktop` showing the report; returns what it returns. Once the event loop
    // has ended, the process ends within seconds, whatever the teardown waits for.
    int runWindows(Desktop& desktop, const std::function<int()>& windows);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Whether a message of Qt's says that the window system ran out of memory: a
// thread that could not be started, an X connection closed for want of memory,
// a shared image segment that could not be mapped. Such a failure leaves Qt in no
// state to go on, or to show a report.
bool windowSystemRanOutOfMemory(const QString& message);

} // namespace suujimikke
