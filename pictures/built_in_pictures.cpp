#include "pictures/built_in_pictures.h"

#include "core/deduction.h"

#include <QFile>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QtEndian>

namespace suujimikke::pictures {

namespace {

// Every GIF picture is also drawn at twice its size; on a screen with a device
// pixel ratio above 1 that drawing keeps figures and lettering sharp while the
// picture keeps its size in device-independent pixels.
bool wantsDoubleSize()
{
    return qGuiApp && qGuiApp->devicePixelRatio() > 1;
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
    // The 32-pixel icon alone: the larger drawings of the same pattern reach menus
    // and switchers through the installed icon theme, and decoding them here would
    // only cost memory.
    return QIcon(QStringLiteral(":/pictures/window-icon.ico"));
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
