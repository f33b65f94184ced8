#include "printing/card_pdf.h"

#include "core/decks.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// Dense enough that every place on the page is exact; the text and shapes are
// vectors whatever the printer's resolution.
constexpr int kPdfResolution = 1200;

// The reasons a user meets, said as the program's other messages are; any other
// as the system says it.
QString japaneseReason(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません。");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限を超えます。");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えます。");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません。");
    case EROFS:
        return QStringLiteral("読み出し専用の場所です。");
    case ENOENT:
        return QStringLiteral("そのフォルダがありません。");
    case ENOTDIR:
        return QStringLiteral("途中の名前がフォルダではありません。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました。");
    case ENOMEM:
        return QStringLiteral("メモリが足りません。");
    case EBADF:
        return QStringLiteral("出力先が閉じています。");
    default:
        return QStringLiteral("システムのエラーです（%1）。")
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

WriteFailure notRegularFile()
{
    return { QStringLiteral("通常のファイルではありません。"), QStringLiteral("not a regular file") };
}

WriteFailure outOfMemory()
{
    return { QStringLiteral("メモリが足りません。"), QStringLiteral("not enough memory") };
}

// A file-size limit sends SIGXFSZ, which ends the program, to a write that would
// pass it. Ignored while the file is written, the write fails with EFBIG instead
// and the limit is one more reason to report.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = ::sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_saved)
            ::sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous {};
    bool m_saved = false;
};

QByteArray temporaryName(const QByteArray& folder)
{
    return folder + "/.suujimikke-" + QByteArray::number(QRandomGenerator::global()->generate(), 16)
        + ".pdf.tmp";
}

// A new file of the user's in `folder`, opened for writing; the permission bits
// are the usual ones for a new file (0666 less the umask). Unnamed where the file
// system allows it, so that a program ended while it writes leaves nothing
// behind; otherwise under a name nobody else uses, set in `name`. Returns the
// descriptor, or -1 with errno set.
int createBeside(const QByteArray& folder, QByteArray& name)
{
    const int unnamed = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives the unnamed file a name in `folder` once it is complete; 0 or errno.
int nameBeside(int fd, const QByteArray& folder, QByteArray& name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) {
            name.clear();
            return errno;
        }
    }
    name.clear();
    return EEXIST;
}

// Writes the file through `write`, from the start of a descriptor open for
// writing, and gives the reason when it fails.
using FileWriter = std::function<WriteFailure(int fd)>;

// A file's bytes, as the PDF writer gives them a few at a time, written to a
// descriptor in large blocks. The first error ends the writing and is kept.
class DescriptorOutput : public QIODevice
{
public:
    explicit DescriptorOutput(int fd) : m_fd(fd) { }

    bool isSequential() const override { return true; }
    // 0, or the errno of the write that failed.
    int error() const { return m_error; }

    // Writes what is pending; false once a write has failed.
    bool writeOut()
    {
        const char* next = m_pending.constData();
        qsizetype left = m_pending.size();
        while (left > 0 && m_error == 0) {
            const ssize_t written = ::write(m_fd, next, std::size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written < 0 ? errno : EIO;
            } else {
                next += written;
                left -= written;
            }
        }
        m_pending.clear();
        return m_error == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        m_pending.append(data, size);
        if (m_pending.size() >= kBlock && !writeOut())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBlock = 256 * 1024;
    int m_fd;
    int m_error = 0;
    QByteArray m_pending;
};

// Writes the file through `write` to a new file in the target's folder and puts it
// in the target's place only when all of it is on the disk, so a reader sees the
// old file or the whole new one, and two writers leave one whole file, the last
// one's.
WriteFailure replaceWhole(const QByteArray& fileName, const FileWriter& write)
{
    QByteArray target = fileName;
    struct stat status {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (!exists) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT && ::lstat(target.constData(), &link) == 0) {
            return { QStringLiteral("シンボリックリンクの先のファイルがありません。"),
                QStringLiteral("the symbolic link names no file") };
        }
        if (error != ENOENT)
            return writeFailure(error);
    } else {
        // Only a regular file the user may write is ever replaced: never a folder,
        // a device or a pipe, and not a file made read-only to keep it.
        if (!S_ISREG(status.st_mode))
            return notRegularFile();
        if (::access(target.constData(), W_OK) != 0)
            return writeFailure(errno);
        // Through a symbolic link, the file it names is replaced and the link stays.
        char* real = ::realpath(target.constData(), nullptr);
        if (!real)
            return writeFailure(errno);
        target = QByteArray(real);
        std::free(real);
    }

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    QByteArray temporary;
    int fd = createBeside(folder, temporary);
    if (fd < 0)
        return writeFailure(errno);
    const bool unnamed = temporary.isEmpty();
    const auto discard = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return writeFailure(error);
    };
    if (exists && ::fchmod(fd, status.st_mode & 0777) != 0)
        return discard(errno);

    const FileSizeSignalIgnored ignored;
    const WriteFailure written = write(fd);
    if (written.failed()) {
        discard(0);
        return written;
    }
    if (::fsync(fd) != 0)
        return discard(errno);
    if (unnamed) {
        const int error = nameBeside(fd, folder, temporary);
        if (error != 0)
            return discard(error);
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return discard(errno);
    if (::rename(temporary.constData(), target.constData()) != 0)
        return discard(errno);
    return {};
}

} // namespace

WriteFailure writeFailure(int error)
{
    const char* english = strerrordesc_np(error);
    return { japaneseReason(error),
        english ? QString::fromLatin1(english) : QStringLiteral("error %1").arg(error) };
}

WriteFailure writeCardsPdf(
    const QByteArray& fileName, const CardPrintChoices& choices, const SheetPainted& painted)
{
    if (fileName.isEmpty())
        return { QStringLiteral("ファイル名がありません。"), QStringLiteral("no file name") };
    // Memory that cannot be had while the pages are drawn is a reason to report;
    // the old file is still whole then.
    try {
        return replaceWhole(fileName, [&](int fd) -> WriteFailure {
            DescriptorOutput output(fd);
            output.open(QIODevice::WriteOnly);
            bool stopped = false;
            {
                QPdfWriter writer(&output);
                writer.setResolution(kPdfResolution);
                writer.setTitle(
                    QStringLiteral("すうじみっけ カード 1〜%1").arg(DeckLargestNumber(choices.cardCount)));
                writer.setCreator(QCoreApplication::applicationName());
                preparePages(writer, choices);
                // A write that failed ends the drawing: the rest would go nowhere.
                const QString error = paintCardPages(writer, choices, [&](int done, int total) {
                    stopped = output.error() != 0 || (painted && !painted(done, total));
                    return !stopped;
                });
                if (!error.isEmpty())
                    return { error, QStringLiteral("the pages could not be drawn") };
            }
            if (output.writeOut() && stopped)
                return { QStringLiteral("印刷を中止しました。"), QStringLiteral("stopped") };
            if (output.error() != 0)
                return writeFailure(output.error());
            return {};
        });
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    }
}

QPageSize defaultPaper()
{
    // The printer's paper when the cards come in that size, B5 and B4 of a Japanese
    // school printer among them.
    const QPageSize printers = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (cardPapers().contains(printers.id()))
        return QPageSize(printers.id());
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

} // namespace suujimikke
