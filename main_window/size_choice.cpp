#include "main_window/size_choice.h"

#include "files/quoted_name.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

constexpr char kSizeKey[] = "window/size";

// Whether what stands at `path` may be handed to QSettings, which opens it blocking
// and reads it whole: a regular file within the bound. Looked at through a
// descriptor opened without blocking, so a named pipe or a device is never waited on.
bool safeToRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool regular
        = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestSettingsBytes;
    ::close(fd);
    return regular;
}

bool offered(int percent)
{
    return std::find(kWindowSizes.begin(), kWindowSizes.end(), percent) != kWindowSizes.end();
}

} // namespace

QString sizeChoicePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/suujimikke/suujimikke.conf");
}

int readSizeChoice(const QString& path)
{
    if (!safeToRead(path))
        return 100;
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return 100;
    bool ok = false;
    const int percent = settings.value(QLatin1String(kSizeKey)).toInt(&ok);
    return ok && offered(percent) ? percent : 100;
}

bool writeSizeChoice(int percent, QString& error, const QString& path)
{
    if (!offered(percent)) {
        error = QStringLiteral("%1 % は選べる大きさではありません。").arg(percent);
        return false;
    }
    // QSettings reads the file before writing it anew: whatever is there must be
    // safe to read, or missing.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !safeToRead(path)) {
        error = QStringLiteral("「%1」が通常のファイルでないか、大きすぎます。").arg(quotedName(path));
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QLatin1String(kSizeKey), percent);
    settings.sync();
    // What is read back is what was kept: a file that QSettings found broken is
    // written anew all the same, its status left as the reading found it.
    if (settings.status() == QSettings::AccessError || readSizeChoice(path) != percent) {
        error = QStringLiteral("「%1」に書き込めません。").arg(quotedName(path));
        return false;
    }
    return true;
}

} // namespace suujimikke
