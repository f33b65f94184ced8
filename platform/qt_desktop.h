// The real desktop behind the Desktop seam: the sound theme's bell, the window
// manager's "keep above" state, the user's browser through xdg-open, and message
// boxes.
#pragma once

#include "platform/desktop.h"

struct ca_context;

namespace suujimikke {

class QtDesktop final : public Desktop
{
public:
    QtDesktop();
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    void beep() override;
    void keepAbove(QWidget& window) override;
    bool openAddress(const QUrl& address, QString& error) override;
    void reportFailure(QWidget* parent, const QString& message) override;

private:
    ca_context* m_sound = nullptr; // opened at the first beep, not at start-up
    bool m_soundTried = false;
};

} // namespace suujimikke
