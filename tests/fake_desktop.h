// A desktop that records what the windows ask of it instead of beeping, stacking
// windows, starting a browser, showing a modal message box or speaking.
#pragma once

#include "platform/desktop.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

class FakeDesktop final : public suujimikke::Desktop
{
public:
    void beep() override { ++beeps; }
    void keepAbove(QWidget& window) override { keptAbove << window.objectName(); }
    // Noted with the moment: the window manager reads the state when the window is mapped.
    void keepOffTaskBar(QWidget& window) override
    {
        keptOffTaskBar << window.objectName()
                + (window.isVisible() ? QStringLiteral(" (already shown)") : QString());
    }
    void tieToOwner(QWidget& window, QWidget& owner) override
    {
        tied << window.objectName() + QStringLiteral(" to ") + owner.objectName();
    }
    // Answers as a Wayland desktop would when the test says so.
    bool leaveTitleBarToWindow(QWidget& window) override
    {
        if (titleBarsLeftToWindows)
            window.setWindowFlags((window.windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
        return titleBarsLeftToWindows;
    }
    bool hidesWindowsUntold() override { return windowsHiddenUntold; }
    void openAddress(const QUrl& address, const std::function<void(const QString&)>& failed) override
    {
        opened << address;
        if (!browserWorks)
            failed(QStringLiteral("no browser in this test"));
    }
    void reportFailure(QWidget*, const QString& message) override { failures << message; }
    void announce(QWidget& window, const QString& words) override
    {
        announcements << window.objectName() + QStringLiteral(": ") + words;
    }

    int beeps = 0;
    QStringList keptAbove;
    QStringList keptOffTaskBar;
    QStringList tied;
    QList<QUrl> opened;
    QStringList failures;
    QStringList announcements;
    bool browserWorks = true;
    bool titleBarsLeftToWindows = false;
    bool windowsHiddenUntold = false;
};
