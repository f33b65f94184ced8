// A desktop that records what the windows ask of it instead of beeping, stacking
// windows, starting a browser, showing a modal message box or speaking.
#pragma once

#include "platform/desktop.h"
#include "platform/dialog_treatment.h"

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
    // Decides as the real desktop does for the window system and window manager
    // the test names: a Wayland desktop leaves the title bar to the window and hides
    // windows untold.
    bool leaveTitleBarToWindow(QWidget& window) override
    {
        const bool headsItself = treatment().headsItself;
        if (headsItself)
            window.setWindowFlags(suujimikke::headedByItself(window.windowFlags()));
        return headsItself;
    }
    bool hidesWindowsUntold() override { return treatment().hiddenUntold; }
    bool placesWindowsUntold() override { return treatment().placedUntold; }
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
    suujimikke::WindowSystem windowSystem = suujimikke::WindowSystem::X11;
    QByteArray windowManager = "Openbox";

private:
    suujimikke::DialogTreatment treatment() const
    {
        return suujimikke::dialogTreatment(windowSystem, windowManager);
    }
};
