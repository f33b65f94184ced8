#include "pictures/picture_file.h"

#include "pictures/built_in_pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

PictureFile failure(const QString& reason)
{
    return PictureFile { QImage(), reason };
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(int width, int height)
{
    return QStringLiteral("えが おおきすぎます（%1 x %2 ピクセル。%3 x %3 ピクセル までです）。")
        .arg(width)
        .arg(height)
        .arg(kLargestPictureSide);
}

bool withinLimit(int width, int height)
{
    return width <= kLargestPictureSide && height <= kLargestPictureSide;
}

// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Why what stands at the path is not to be read, or an empty string for a regular
// file within the size limit.
QString whyNotToRead(const struct stat& status)
{
    if (S_ISREG(status.st_mode)) {
        if (status.st_size > kLargestPictureFileBytes)
            return QStringLiteral("ファイルが おおきすぎます（%1 バイト。えは %2 バイト までです）。")
                .arg(qint64(status.st_size))
                .arg(kLargestPictureFileBytes);
        return QString();
    }
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("ファイルでは なく フォルダです。");
    QString kind = QStringLiteral("とくべつな ファイル");
    if (S_ISFIFO(status.st_mode))
        kind = QStringLiteral("なまえつき パイプ");
    else if (S_ISSOCK(status.st_mode))
        kind = QStringLiteral("ソケット");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        kind = QStringLiteral("デバイス");
    return QStringLiteral("ふつうの ファイルでは ありません（%1です）。").arg(kind);
}

// Why the path cannot be looked at, told by its folder when the folder is at fault.
QString whyNotFound(const QString& path, int error)
{
    const QString folderPath = QFileInfo(path).path();
    const QString folder = QDir::toNativeSeparators(folderPath);
    struct stat status {};
    const bool folderSeen = ::stat(QFile::encodeName(folderPath).constData(), &status) == 0;
    const int folderError = folderSeen ? 0 : errno;
    if (error == EACCES)
        return QStringLiteral("フォルダ「%1」を よめません（よむ ことが ゆるされて いません）。").arg(folder);
    if (error == ENOTDIR || (folderSeen && !S_ISDIR(status.st_mode)))
        return QStringLiteral("「%1」は フォルダでは ありません。").arg(folder);
    if (error == ENOENT) {
        if (folderError == ENOENT)
            return QStringLiteral("フォルダ「%1」が みつかりません。").arg(folder);
        return QStringLiteral("ファイルが みつかりません。");
    }
    return QStringLiteral("ファイルを ひらけません（%1）。").arg(systemError(error));
}

// Reads the whole of a regular file of at most kLargestPictureFileBytes. Nothing
// else is opened for reading: a FIFO would block the open or the read for good, and
// a device or an endless file would be read without end.
PictureFile readBounded(const QString& path, QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // Looking first keeps devices from being opened at all.
    if (::stat(name.constData(), &status) != 0)
        return failure(whyNotFound(path, errno));
    if (const QString why = whyNotToRead(status); !why.isEmpty())
        return failure(why);

    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        if (error == EACCES)
            return failure(QStringLiteral("ファイルを よむ ことが ゆるされて いません。"));
        return failure(whyNotFound(path, error));
    }
    // The path may have been swapped since it was looked at: what counts is what
    // was opened.
    if (::fstat(file.get(), &status) != 0)
        return failure(QStringLiteral("ファイルを ひらけません（%1）。").arg(systemError(errno)));
    if (const QString why = whyNotToRead(status); !why.isEmpty())
        return failure(why);

    // One byte past the limit tells a file that grew while it was read.
    constexpr qint64 chunk = 64 * 1024;
    bytes.clear();
    while (bytes.size() <= kLargestPictureFileBytes) {
        const qsizetype at = bytes.size();
        bytes.resize(at + qsizetype(std::min(chunk, kLargestPictureFileBytes + 1 - at)));
        const ssize_t got = ::read(file.get(), bytes.data() + at, size_t(bytes.size() - at));
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0)
            return failure(QStringLiteral("ファイルを よめません（%1）。").arg(systemError(errno)));
        bytes.resize(at + got);
        if (got == 0)
            break;
    }
    if (bytes.size() > kLargestPictureFileBytes)
        return failure(QStringLiteral("ファイルが おおきすぎます（%1 バイトより おおきい）。")
                .arg(kLargestPictureFileBytes));
    if (bytes.isEmpty())
        return failure(QStringLiteral("ファイルが からです。"));
    return PictureFile {};
}

// Walks the blocks of a GIF file up to its trailer, and says what is wrong with it,
// or nothing. Qt's decoder shows a cut-off file as a half-blank picture without
// complaint, and grows its canvas to hold a frame placed outside the logical screen,
// so both are refused here, before anything is decoded or allocated.
QString checkGifOutline(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    const auto byte = [&bytes](qsizetype at) { return quint8(bytes[at]); };
    const auto word = [&byte](qsizetype at) { return int(byte(at) | byte(at + 1) << 8); };
    if (size < 13 || !(bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")))
        return QStringLiteral("えの ファイルでは ないか、こわれて います（GIF の えでは ありません）。");
    const int screenWidth = word(6);
    const int screenHeight = word(8);
    if (!withinLimit(screenWidth, screenHeight))
        return tooLarge(screenWidth, screenHeight);
    const QString truncated = QStringLiteral("えが こわれて います（ファイルが とちゅうで きれて います）。");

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
            if (!hasImage)
                return QStringLiteral("えが こわれて います（えが 1まいも ありません）。");
            return QString();
        }
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++at;
            if (!skipSubBlocks())
                return truncated;
        } else if (introducer == 0x2C) { // image: descriptor, colour table, LZW data
            if (at + 9 > size)
                return truncated;
            const int left = word(at);
            const int top = word(at + 2);
            const int width = word(at + 4);
            const int height = word(at + 6);
            if (!withinLimit(width, height))
                return tooLarge(width, height);
            if (left + width > screenWidth || top + height > screenHeight)
                return QStringLiteral("えが こわれて います（%1 x %2 の がめんの そとに えが あります）。")
                    .arg(screenWidth)
                    .arg(screenHeight);
            const quint8 flags = byte(at + 8);
            at += 9 + colourTableSize(flags) + 1;
            if (!skipSubBlocks())
                return truncated;
            hasImage = true;
        } else {
            return QStringLiteral("えが こわれて います（しらない ブロックが あります）。");
        }
    }
    return truncated;
}

PictureFile decodeChecked(const QByteArray& bytes)
{
    if (const QString why = checkGifOutline(bytes); !why.isEmpty())
        return failure(why);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    // In MiB: a full-size canvas at four bytes a pixel, and not a byte more, should
    // the decoder ever size an image by anything else than what was checked above.
    reader.setAllocationLimit(int(qint64(kLargestPictureSide) * kLargestPictureSide * 4 / (1024 * 1024)));
    if (!reader.canRead())
        return failure(QStringLiteral("えの ファイルでは ないか、こわれて います。"));

    QImage image = reader.read();
    if (image.isNull())
        return failure(QStringLiteral("えが こわれて います（%1）。").arg(reader.errorString()));
    if (!withinLimit(image.width(), image.height()))
        return failure(tooLarge(image.width(), image.height()));
    return PictureFile { image, QString() };
}

PictureFile outOfMemory()
{
    return failure(QStringLiteral("メモリが たりないため、えを よめません。"));
}

} // namespace

PictureFile decodePicture(const QByteArray& bytes)
{
    try {
        return decodeChecked(bytes);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

PictureFile readPictureFile(const QString& path)
{
    // Memory that cannot be had while a picture is read or decoded is one more
    // reason why this picture cannot be shown, not the end of the program.
    try {
        QByteArray bytes;
        PictureFile read = readBounded(path, bytes);
        if (!read.reason.isEmpty())
            return read;
        return decodeChecked(bytes);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

PictureFile readResultPicture(const QString& path, qreal ratio)
{
    PictureFile natural = readPictureFile(path);
    static const QString kGif = QStringLiteral(".gif");
    if (natural.image.isNull() || pictures::drawingScale(ratio) != 2 || !path.endsWith(kGif))
        return natural;
    // A double-size drawing that is missing, unreadable or of another size (left
    // over from a picture since replaced) leaves the picture at its natural size.
    PictureFile doubled = readPictureFile(path.chopped(kGif.size()) + QStringLiteral("@2x") + kGif);
    if (doubled.image.isNull() || doubled.image.size() != natural.image.size() * 2)
        return natural;
    doubled.image.setDevicePixelRatio(2);
    return doubled;
}

} // namespace suujimikke
