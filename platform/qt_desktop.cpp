#include "platform/qt_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

namespace suujimikke {

void QtDesktop::beep()
{
    // The sound theme's bell follows the user's sound settings, where Qt's beep is
    // silent on many Linux desktops; without a sound server, fall back to it.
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
    // The address is handed over as one argument, never through a shell.
    QProcess opener;
    opener.setProgram(QStringLiteral("xdg-open"));
    opener.setArguments({ address.toString(QUrl::FullyEncoded) });
    opener.setStandardInputFile(QProcess::nullDevice());
    if (!opener.startDetached()) {
        error = opener.errorString();
        return false;
    }
    return true;
}

void QtDesktop::reportFailure(QWidget* parent, const QString& message)
{
    QMessageBox::warning(parent, QStringLiteral("すうじみっけ"), message);
}

} // namespace suujimikke
