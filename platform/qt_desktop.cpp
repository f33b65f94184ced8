#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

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

void QtDesktop::keepOffTaskBar(QWidget& window)
{
    // Qt has no flag for it, and only some window managers leave a tool window off
    // the task bar by themselves. The state is written on the window before it is
    // mapped, where the window manager reads it; Qt adds its own states to it on
    // showing, and keeps ours. Elsewhere than X11 nothing is done.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || window.isVisible())
        return;
    xcb_connection_t* connection = x11->connection();
    const auto xWindow = xcb_window_t(window.winId());
    const auto atom = [connection](const char* name) {
        const xcb_intern_atom_cookie_t cookie
            = xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return found;
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const std::array<xcb_atom_t, 1> skip { atom("_NET_WM_STATE_SKIP_TASKBAR") };
    if (state == XCB_ATOM_NONE || skip[0] == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xWindow, state, XCB_ATOM_ATOM, 32,
        uint32_t(skip.size()), skip.data());
    xcb_flush(connection);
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
