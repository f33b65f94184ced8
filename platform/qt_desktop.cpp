#include "platform/qt_desktop.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

#include <canberra.h>

namespace suujimikke {

QtDesktop::QtDesktop() = default;

QtDesktop::~QtDesktop()
{
    if (m_sound)
        ca_context_destroy(m_sound);
}

void QtDesktop::beep()
{
    // The sound theme's bell follows the user's sound settings, where Qt's beep is
    // silent on many Linux desktops; without a sound server, fall back to it.
    if (!m_soundTried) {
        m_soundTried = true;
        if (ca_context_create(&m_sound) != CA_SUCCESS)
            m_sound = nullptr;
        else
            ca_context_change_props(m_sound, CA_PROP_APPLICATION_NAME, "すうじみっけ", CA_PROP_APPLICATION_ID,
                "jp.example.suujimikke", nullptr);
    }
    if (m_sound
        && ca_context_play(
               m_sound, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION, "該当番号なし", nullptr)
            == CA_SUCCESS)
        return;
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
