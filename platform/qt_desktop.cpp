#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QWidget>

namespace suujimikke {

void QtDesktop::beep()
{
    // The sound theme's bell is heard through the sound server, where Qt's beep,
    // the X server's bell, is silent on many Linux desktops; without a sound
    // server or theme, fall back to it.
    if (!m_sound.play("bell", "該当番号なし"))
        QApplication::beep();
}

void QtDesktop::keepAbove(QWidget& window)
{
    // On X11 this becomes the window manager's _NET_WM_STATE_ABOVE.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

bool QtDesktop::openAddress(const QUrl& address, QString& error)
{
    if (!address.isValid()
        || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        error = QStringLiteral("アドレスが正しくありません: %1").arg(address.toString());
        return false;
    }
    // Qt hands the address to xdg-open, else to a browser it finds (inside a Flatpak
    // or Snap sandbox, to the desktop portal), as one argument, never to a shell.
    if (!QDesktopServices::openUrl(address)) {
        error = QStringLiteral("ブラウザを起動できませんでした。");
        return false;
    }
    return true;
}

void QtDesktop::reportFailure(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QStringLiteral("すうじみっけ"), message);
}

} // namespace suujimikke
