// A private runtime folder for Qt while the command line's application is made,
// where the session gives none. Standard C++, made before the application exists.
#pragma once

#include <string>

namespace suujimikke {

// Qt looks into the session's runtime folder (XDG_RUNTIME_DIR) as the application
// is made. Where a session gives none (cron, su, ssh), it says so on standard
// error and makes a folder in /tmp that stays. The command line needs no runtime
// folder: while its application is made, Qt is given a private empty one, which
// goes with this object; main.cpp lets it go as soon as the application exists,
// so that no way of ending leaves it behind. Nothing is done when the session has
// one.
class RuntimeFolderForCommandLine
{
public:
    RuntimeFolderForCommandLine();
    ~RuntimeFolderForCommandLine();
    RuntimeFolderForCommandLine(const RuntimeFolderForCommandLine&) = delete;
    RuntimeFolderForCommandLine& operator=(const RuntimeFolderForCommandLine&) = delete;

private:
    std::string m_made;
};

} // namespace suujimikke
