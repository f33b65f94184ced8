#include "platform/picture_file.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace suujimikke {

namespace {

// Anything larger is a damaged or hostile header, not a picture for a 129-pixel box.
constexpr qint64 kLargestPixelCount = 4096LL * 4096LL;

PictureFile failure(const QString& reason)
{
    return PictureFile { QImage(), reason };
}

struct GifOutline
{
    bool isGif = false;
    bool complete = false;
    QSize screen;
};

// Walks the blocks of a GIF file up to its trailer. Qt's decoder shows a cut-off
// file as a half-blank picture without complaint, and sizes its canvas by the
// header alone, so both are checked here before decoding.
GifOutline outlineGif(const QByteArray& bytes)
{
    GifOutline outline;
    const auto size = bytes.size();
    const auto byte = [&bytes](qsizetype at) { return quint8(bytes[at]); };
    if (size < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return outline;
    outline.isGif = true;
    outline.screen = QSize(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8);

    const auto colourTableSize = [](quint8 flags) { return (flags & 0x80) ? 3 << ((flags & 0x07) + 1) : 0; };
    qsizetype at = 13 + colourTableSize(byte(10));
    // Skips a chain of data sub-blocks; false when the file ends inside it.
    const auto skipSubBlocks = [&]() {
        while (at < size) {
            const quint8 length = byte(at++);
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    bool hasImage = false;
    while (at < size) {
        const quint8 introducer = byte(at++);
        if (introducer == 0x3B) {
            outline.complete = hasImage;
            return outline;
        }
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks())
                return outline;
        } else if (introducer == 0x2C) { // image: descriptor, colour table, LZW data
            if (at + 9 > size)
                return outline;
            const quint8 flags = byte(at + 8);
            at += 9 + colourTableSize(flags) + 1;
            if (!skipSubBlocks())
                return outline;
            hasImage = true;
        } else {
            return outline;
        }
    }
    return outline;
}

} // namespace

PictureFile readPictureFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.path());
        if (!folder.isDir())
            return failure(QStringLiteral("フォルダ「%1」が見つかりません。")
                               .arg(QDir::toNativeSeparators(info.path())));
        return failure(QStringLiteral("ファイルが見つかりません。"));
    }
    if (info.isDir())
        return failure(QStringLiteral("ファイルではなくフォルダです。"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString()));
    // Result pictures are small; read the file once and decode from memory.
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return failure(QStringLiteral("ファイルが空です。"));

    const GifOutline gif = outlineGif(bytes);
    if (gif.isGif) {
        if (qint64(gif.screen.width()) * gif.screen.height() > kLargestPixelCount)
            return failure(QStringLiteral("画像が大きすぎます（%1 x %2 ピクセル）。")
                               .arg(gif.screen.width())
                               .arg(gif.screen.height()));
        if (!gif.complete)
            return failure(QStringLiteral("画像が壊れています（ファイルが途中で切れています）。"));
    }

    // The format comes from the content, not from the name.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return failure(QStringLiteral("画像ファイルではないか、壊れています。"));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPixelCount)
        return failure(
            QStringLiteral("画像が大きすぎます（%1 x %2 ピクセル）。").arg(size.width()).arg(size.height()));

    QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("画像が壊れています（%1）。").arg(reader.errorString()));
    return PictureFile { image, QString() };
}

} // namespace suujimikke
