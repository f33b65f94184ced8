#include "platform/qt_desktop.h"

#include "platform/dialog_treatment.h"
#include "platform/spoken_notice.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace suujimikke {

namespace {

// A warning sign of our own, not the desktop icon theme's: the same on every
// desktop, and drawn in a few kilobytes without reading a theme's files. The
// theme's icon costs far more, and a report that memory ran out must not run out
// itself before it is shown.
QPixmap warningSign()
{
    constexpr double kSize = 32;
    QPixmap sign { int(kSize), int(kSize) };
    sign.fill(Qt::transparent);
    QPainter painter(&sign);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(0xFF, 0xD8, 0x00));
    painter.drawPolygon(
        QPolygonF { QPointF(kSize / 2, 2), QPointF(kSize - 1.5, kSize - 3), QPointF(1.5, kSize - 3) });
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(kSize / 2 - 1.75, 11, 3.5, 10));
    painter.drawEllipse(QPointF(kSize / 2, 24.5), 2.1, 2.1);
    return sign;
}

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

// A window property's value as bytes, at most a few hundred.
QByteArray propertyOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie
        = xcb_get_property(connection, false, window, property, type, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    QByteArray value;
    if (reply && reply->type == type) {
        value = QByteArray(
            static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    }
    free(reply);
    return value;
}

// The X11 window manager's name, on the window it names in
// _NET_SUPPORTING_WM_CHECK: "GNOME Shell", "Mutter", "KWin", "Openbox", "Xfwm4"...
QByteArray windowManagerName(xcb_connection_t* connection, xcb_window_t root)
{
    const QByteArray check
        = propertyOf(connection, root, atomNamed(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), sizeof manager);
    return propertyOf(
        connection, manager, atomNamed(connection, "_NET_WM_NAME"), atomNamed(connection, "UTF8_STRING"));
}

// Adds a state to an unmapped window's _NET_WM_STATE, where the window manager
// reads it when the window is mapped; Qt adds its own on showing and keeps ours.
void addState(xcb_connection_t* connection, xcb_window_t window, const char* name)
{
    const xcb_atom_t state = atomNamed(connection, "_NET_WM_STATE");
    const xcb_atom_t added = atomNamed(connection, name);
    if (state == XCB_ATOM_NONE || added == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, state, XCB_ATOM_ATOM, 32, 1, &added);
    xcb_flush(connection);
}

// Qt has written the window's type when the window was made and writes it again
// only when its flags change; its states it merges with ours.
void makeModalDialog(xcb_connection_t* connection, xcb_window_t window, bool offKWinSwitcher)
{
    const xcb_atom_t type = atomNamed(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dialog = atomNamed(connection, "_NET_WM_WINDOW_TYPE_DIALOG");
    if (type == XCB_ATOM_NONE || dialog == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dialog);
    addState(connection, window, "_NET_WM_STATE_MODAL");
    if (offKWinSwitcher)
        addState(connection, window, "_KDE_NET_WM_STATE_SKIP_SWITCHER");
}

// What this desktop is, for dialogTreatment().
DialogTreatment thisDesktopsTreatment()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
        return dialogTreatment(WindowSystem::Wayland, {});
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (platform != QLatin1String("xcb") || !x11)
        return dialogTreatment(WindowSystem::Other, {});
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return dialogTreatment(
        WindowSystem::X11, screen ? windowManagerName(connection, screen->root) : QByteArray());
}

} // namespace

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
    // the task bar by themselves. The pager, which draws every window of a desktop
    // (KDE's, Xfce's), is a list of windows too. Elsewhere than X11 nothing is done.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || window.isVisible())
        return;
    const auto xWindow = xcb_window_t(window.winId());
    addState(x11->connection(), xWindow, "_NET_WM_STATE_SKIP_TASKBAR");
    addState(x11->connection(), xWindow, "_NET_WM_STATE_SKIP_PAGER");
}

void QtDesktop::tieToOwner(QWidget& window, QWidget& owner)
{
    const DialogTreatment treatment = thisDesktopsTreatment();
    if (!treatment.transient)
        return;
    // Qt writes the link when the window is mapped: WM_TRANSIENT_FOR on X11, the
    // toplevel's parent on Wayland.
    window.winId();
    if (QWindow* parent = owner.windowHandle())
        window.windowHandle()->setTransientParent(parent);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (treatment.modal && x11 && !window.isVisible())
        makeModalDialog(x11->connection(), xcb_window_t(window.winId()), treatment.offKWinSwitcher);
}

bool QtDesktop::leaveTitleBarToWindow(QWidget& window)
{
    if (!thisDesktopsTreatment().headsItself)
        return false;
    // Qt's platforms draw no title bar on a frameless window.
    window.setWindowFlags(headedByItself(window.windowFlags()));
    return true;
}

bool QtDesktop::hidesWindowsUntold()
{
    return thisDesktopsTreatment().hiddenUntold;
}

bool QtDesktop::placesWindowsUntold()
{
    return thisDesktopsTreatment().placedUntold;
}

void QtDesktop::openAddress(const QUrl& address, const std::function<void(const QString&)>& failed)
{
    if (!address.isValid()
        || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        failed(QStringLiteral("アドレスが ただしく ないよ: %1").arg(address.toString()));
        return;
    }
    // The desktop's opener says whether a browser started only as it ends, which
    // Qt's desktop services do not wait for: they report success once the opener
    // runs. It is watched here instead, from the event loop. Where there is no
    // opener, Qt finds a browser itself.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(address))
            failed(QStringLiteral("ブラウザーを うごかせなかったよ。"));
        return;
    }
    // The address is one argument, never given to a shell; the browser is the
    // user's and keeps nothing of ours open, not even a pipe.
    auto* process = new QProcess(qApp);
    process->setProgram(opener);
    process->setArguments({ address.toString(QUrl::FullyEncoded) });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(
        process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            failed(QStringLiteral("ブラウザーを うごかせなかったよ（%1）。").arg(process->errorString()));
            process->deleteLater();
        });
    QObject::connect(process, &QProcess::finished, process,
        [process, failed, started](int status, QProcess::ExitStatus exit) {
            // An opener that waits for the browser it started ends when the user
            // closes it; what it says then is not about starting one.
            constexpr qint64 kStartingMilliseconds = 30'000;
            if ((exit != QProcess::NormalExit || status != 0) && started->elapsed() < kStartingMilliseconds)
                failed(QStringLiteral("ブラウザーを うごかせなかったよ（xdg-open が %1 で おわったよ）。")
                        .arg(status));
            process->deleteLater();
        });
    process->start();
}

void QtDesktop::reportFailure(QWidget* parent, const QString& message)
{
    // No standard button either: it would look its icon up in the theme.
    QMessageBox box(
        QMessageBox::NoIcon, QStringLiteral("すうじみっけ"), message, QMessageBox::NoButton, parent);
    box.setIconPixmap(warningSign());
    // A report quotes what came from outside (a file's or a folder's name, a
    // system's error): never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

void QtDesktop::announce(QWidget& window, const QString& words)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(&window, words);
    QAccessible::updateAccessibility(&announcement);
#else
    // Qt has no announcement before 6.8, and Orca speaks no change of a name or
    // description from this Qt: its events carry the object, not the words. A
    // notification that appears, Orca speaks at once.
    auto* notice = window.findChild<SpokenNotice*>(QString(), Qt::FindDirectChildrenOnly);
    if (!notice)
        notice = new SpokenNotice(window);
    notice->say(words);
#endif
}

} // namespace suujimikke
