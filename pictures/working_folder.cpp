#include "pictures/working_folder.h"

#include <QDir>
#include <QFile>

#include <climits>

#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// The working folder's path, or an empty string when it has been deleted.
QString currentFolder()
{
    char path[PATH_MAX];
    if (!::getcwd(path, sizeof path))
        return QString();
    return QFile::decodeName(path);
}

} // namespace

WorkingFolder::WorkingFolder() : m_path(currentFolder())
{
}

QString WorkingFolder::resolve(const QString& relative, QString& reason)
{
    // While the process's own folder exists, it is the one: the user may have moved
    // it, and its path follows.
    if (const QString now = currentFolder(); !now.isEmpty()) {
        m_path = now;
        return QDir(now).filePath(relative);
    }
    struct stat status {};
    if (!m_path.isEmpty() && ::stat(QFile::encodeName(m_path).constData(), &status) == 0
        && S_ISDIR(status.st_mode))
        return QDir(m_path).filePath(relative);
    reason = m_path.isEmpty()
        ? QStringLiteral("さぎょう フォルダが なくなりました。")
        : QStringLiteral("さぎょう フォルダ「%1」が なくなりました。").arg(QDir::toNativeSeparators(m_path));
    return QString();
}

} // namespace suujimikke
