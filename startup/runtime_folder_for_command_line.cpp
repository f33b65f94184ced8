#include "startup/runtime_folder_for_command_line.h"

#include <cstdlib>

#include <unistd.h>

namespace suujimikke {

RuntimeFolderForCommandLine::RuntimeFolderForCommandLine()
{
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session && *session)
        return;
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern
        = std::string(temporary && *temporary == '/' ? temporary : "/tmp") + "/suujimikke-XXXXXX";
    // mkdtemp makes it 0700 and ours, as a runtime folder must be.
    if (!::mkdtemp(pattern.data()))
        return;
    m_made = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_made.c_str(), 1);
}

RuntimeFolderForCommandLine::~RuntimeFolderForCommandLine()
{
    if (m_made.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    // Qt only looks into it; should anything have been put there, it stays
    // rather than be removed unseen.
    ::rmdir(m_made.c_str());
}

} // namespace suujimikke
