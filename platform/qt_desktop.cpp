#include "platform/qt_desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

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

bool QtDesktop::openAddress(const QUrl& address, QString& error)
{
    if (!address.isValid()
        || (address.scheme() != QLatin1String("https") && address.scheme() != QLatin1String("http"))) {
        error = QStringLiteral("アドレスが正しくありません: %1").arg(address.toString());
        return false;
    }
    // Qt hands the address to the session's own opener (the desktop portal where there
    // is one, else xdg-open or a browser it finds), as one argument, never to a shell.
    if (!QDesktopServices::openUrl(address)) {
        error = QStringLiteral("ブラウザを起動できませんでした。");
        return false;
    }
    return true;
}

void QtDesktop::reportFailure(QWidget* parent, const QString& message)
{
    // No standard button either: it would look its icon up in the theme.
    QMessageBox box(
        QMessageBox::NoIcon, QStringLiteral("すうじみっけ"), message, QMessageBox::NoButton, parent);
    box.setIconPixmap(warningSign());
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

} // namespace suujimikke
