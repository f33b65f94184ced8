// A desktop for the benchmarks: no bell, no stacking, no browser, and failures
// printed rather than shown in a modal box that would stop the run.
#pragma once

#include "platform/desktop.h"

#include <QTextStream>
#include <QWidget>

class BenchDesktop final : public suujimikke::Desktop
{
public:
    void beep() override { ++beeps; }
    void keepAbove(QWidget&) override { }
    void keepOffTaskBar(QWidget&) override { }
    void tieToOwner(QWidget&, QWidget&) override { }
    bool leaveTitleBarToWindow(QWidget&) override { return false; }
    bool hidesWindowsUntold() override { return false; }
    bool placesWindowsUntold() override { return false; }
    void openAddress(const QUrl&, const std::function<void(const QString&)>& failed) override
    {
        failed(QStringLiteral("no browser in a benchmark"));
    }
    void reportFailure(QWidget*, const QString& message) override
    {
        ++failures;
        QTextStream(stderr) << "reported failure: " << message << '\n';
    }

    void announce(QWidget&, const QString&) override { }

    int beeps = 0;
    int failures = 0;
};
