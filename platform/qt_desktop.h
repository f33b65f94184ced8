// The real desktop behind the Desktop seam: the bell, the window manager's "keep
// above" state, the user's browser through xdg-open, and message boxes.
#pragma once

#include "platform/desktop.h"

namespace suujimikke {

class QtDesktop final : public Desktop
{
public:
    void beep() override;
    void keepAbove(QWidget& window) override;
    bool openAddress(const QUrl& address, QString& error) override;
    void reportFailure(QWidget* parent, const QString& message) override;
};

}  // namespace suujimikke
