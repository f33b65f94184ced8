#include "pictures/built_in_pictures.h"

#include "core/deduction.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QtEndian>

namespace suujimikke::pictures {

namespace {

// Every GIF picture is also drawn at twice its size; on a screen of a high enough
// device pixel ratio that drawing keeps figures and lettering sharp while the
// picture keeps its size in device-independent pixels.
bool wantsDoubleSize()
{
    return qGuiApp && drawingScale(qGuiApp->devicePixelRatio()) == 2;
}

// Decodes a built-in GIF once; later calls share the cached pixmap.
QPixmap gifPicture(const QString& name)
{
    const bool doubleSize = wantsDoubleSize();
    const QString path
        = QStringLiteral(":/pictures/%1%2.gif").arg(name, doubleSize ? QStringLiteral("@2x") : QString());
    QPixmap pixmap;
    if (QPixmapCache::find(path, &pixmap))
        return pixmap;
    pixmap.load(path);
    pixmap.setDevicePixelRatio(doubleSize ? 2 : 1);
    QPixmapCache::insert(path, pixmap);
    return pixmap;
}

// The hotspot of a one-image CUR file sits in its directory entry, where an
// icon keeps its planes and bit depth; Qt decodes the image but drops it.
QPoint cursorHotspot(const QByteArray& cur)
{
    if (cur.size() < 22 || qFromLittleEndian<quint16>(cur.constData() + 2) != 2)
        return {};
    return QPoint(
        qFromLittleEndian<quint16>(cur.constData() + 10), qFromLittleEndian<quint16>(cur.constData() + 12));
}

} // namespace

int drawingScale(qreal ratio)
{
    return ratio >= 1.5 ? 2 : 1;
}

QPixmap numberPicture(int number)
{
    if (number < 1 || number > kLargestNumber)
        return {};
    return gifPicture(QStringLiteral("number-%1").arg(number));
}

QPixmap startingPicture()
{
    return gifPicture(QStringLiteral("starting"));
}

QPixmap emblem()
{
    return gifPicture(QStringLiteral("emblem"));
}

QPixmap nameBanner()
{
    return gifPicture(QStringLiteral("name-banner"));
}

QIcon windowIcon()
{
    // Every size a task bar or switcher may ask for, the drawing of that very size
    // rather than the 32-pixel one enlarged. Each is read only when it is asked for.
    QIcon icon(QStringLiteral(":/pictures/window-icon.ico"));
    for (int size : { 16, 48, 64, 128, 256 })
        icon.addFile(QStringLiteral(":/pictures/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

QCursor linkCursor()
{
    const QString path = QStringLiteral(":/pictures/link-cursor.cur");
    QFile file(path);
    const QByteArray cur = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const QPoint hotspot = cursorHotspot(cur);
    QPixmap hand;
    if (!QPixmapCache::find(path, &hand)) {
        // Decoded from the bytes already read, not read again through the path.
        hand.loadFromData(cur, "CUR");
        QPixmapCache::insert(path, hand);
    }
    return QCursor(hand, hotspot.x(), hotspot.y());
}

} // namespace suujimikke::pictures
