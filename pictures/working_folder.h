// The folder that the result pictures' relative paths are read from: the working
// folder of the process, found by its path each time. A working folder that was
// deleted and made again at the same path is found again, where a relative path
// would still lead into the deleted one.
#pragma once

#include <QString>

namespace suujimikke {

class WorkingFolder
{
public:
    // Remembers the path of the working folder as it is now.
    WorkingFolder();

    // The absolute path of `relative` in the working folder as it is now, or an
    // empty string with `reason` set, for the user, when the folder is gone.
    QString resolve(const QString& relative, QString& reason);

private:
    QString m_path;
};

} // namespace suujimikke
