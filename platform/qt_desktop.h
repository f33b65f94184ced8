// The real desktop behind the Desktop seam: the sound theme's bell, the window
// manager's "keep above", "skip task bar" and "skip pager" states, a modal dialog's
// type and state, the user's browser through Qt's desktop services, message boxes, and
// announcements to a screen reader.
#pragma once

#include "platform/desktop.h"
#include "platform/sound_theme.h"

namespace suujimikke {

class QtDesktop final : public Desktop
{
public:
    void beep() override;
    void keepAbove(QWidget& window) override;
    void keepOffTaskBar(QWidget& window) override;
    void tieToOwner(QWidget& window, QWidget& owner) override;
    bool leaveTitleBarToWindow(QWidget& window) override;
    bool hidesWindowsUntold() override;
    bool placesWindowsUntold() override;
    void openAddress(const QUrl& address, const std::function<void(const QString&)>& failed) override;
    void reportFailure(QWidget* parent, const QString& message) override;
    void announce(QWidget& window, const QString& words) override;

private:
    SoundTheme m_sound;
};

} // namespace suujimikke
