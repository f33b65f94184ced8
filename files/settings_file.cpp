#include "files/settings_file.h"

#include "files/whole_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// The whole of a regular file of at most kLargestSettingsFileBytes. Nothing else
// is opened: a FIFO would block the open or the read for good, and a device or an
// endless file would be read without end.
std::optional<QByteArray> readBounded(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The path may have been swapped since it was looked at: what counts is what
    // was opened.
    QByteArray bytes;
    bool read
        = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestSettingsFileBytes;
    while (read) {
        // One byte past the limit tells a file that grew while it was read.
        const qsizetype at = bytes.size();
        bytes.resize(at + 4096);
        const ssize_t got = ::read(fd, bytes.data() + at, 4096);
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        read = got >= 0 && bytes.size() <= kLargestSettingsFileBytes;
        if (got == 0)
            break;
    }
    ::close(fd);
    if (!read)
        return std::nullopt;
    return bytes;
}

// The settings in `bytes`, read by QSettings from a private copy in `copy`; none
// when QSettings finds them broken or the copy cannot be made.
std::unique_ptr<QSettings> parsed(const QByteArray& bytes, QTemporaryFile& copy)
{
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return nullptr;
    auto settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    // QSettings parses its file's sections when first asked for a key, and only
    // then finds it broken: found first as the file is written, it would never be.
    settings->allKeys();
    if (settings->status() != QSettings::NoError)
        return nullptr;
    return settings;
}

} // namespace

QString settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/suujimikke/suujimikke.conf");
}

std::unique_ptr<QSettings> readSettingsFile(const QString& path, QTemporaryFile& copy)
{
    const std::optional<QByteArray> bytes = readBounded(path);
    return bytes ? parsed(*bytes, copy) : nullptr;
}

WriteFailure changeSettingsFile(const QString& path, const std::function<void(QSettings&)>& change)
{
    QTemporaryFile kept;
    QTemporaryFile fresh;
    std::unique_ptr<QSettings> written = readSettingsFile(path, kept);
    if (!written)
        written = parsed({}, fresh);
    if (!written)
        return writeFailure(EIO);
    change(*written);
    written->sync();
    if (written->status() != QSettings::NoError)
        return writeFailure(EIO);
    QFile copy(written->fileName());
    written.reset();
    if (!copy.open(QIODevice::ReadOnly))
        return writeFailure(EIO);
    const QByteArray bytes = copy.readAll();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return writeFailure(EACCES);
    return writeWholeFile(QFile::encodeName(path), bytes);
}

} // namespace suujimikke
