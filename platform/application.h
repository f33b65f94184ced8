// The program's application object: Qt's, with running out of memory ended in one
// place. main.cpp makes it; the window's tests make it in a child process of theirs.
#pragma once

#include <QApplication>

#include <functional>

namespace suujimikke {

class Desktop;

// Qt does not let an exception pass through its event loop, so one that an event
// handler throws is caught where Qt delivers the event: a std::bad_alloc there, or
// while the windows are built, says on standard error that memory ran out, shows
// the desktop's report where memory still allows, and ends the program with status
// 1 without tearing Qt down. Anything else passes on as before.
class Application final : public QApplication
{
public:
    Application(int& argc, char** argv);

    // Runs `windows` (building the windows and running the event loop) with
    // `desktop` showing the report; returns what it returns.
    int runWindows(Desktop& desktop, const std::function<int()>& windows);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    [[noreturn]] void endForWantOfMemory();

    Desktop* m_report = nullptr;
    bool m_ending = false;
};

} // namespace suujimikke
