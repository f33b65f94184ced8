#include "platform/picture_file.h"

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
    return PictureFile{QImage(), reason};
}

}  // namespace

PictureFile readPictureFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.path());
        if (!folder.isDir())
            return failure(QStringLiteral("フォルダ「%1」が見つかりません。").arg(QDir::toNativeSeparators(info.path())));
        return failure(QStringLiteral("ファイルが見つかりません。"));
    }
    if (info.isDir())
        return failure(QStringLiteral("ファイルではなくフォルダです。"));

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString()));
    if (file.size() == 0)
        return failure(QStringLiteral("ファイルが空です。"));

    // The file is read once; the format comes from its content, not its name.
    QImageReader reader(&file);
    if (!reader.canRead())
        return failure(QStringLiteral("画像ファイルではないか、壊れています。"));
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kLargestPixelCount)
        return failure(QStringLiteral("画像が大きすぎます（%1 x %2 ピクセル）。").arg(size.width()).arg(size.height()));

    QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("画像が壊れています（%1）。").arg(reader.errorString()));
    return PictureFile{image, QString()};
}

}  // namespace suujimikke
