// The program's own command line: printing the cards to a PDF file, --help and
// --version. None of them shows a window, so main.cpp starts the application
// without a display when one is asked for.
#pragma once

#include <QStringList>

#include <string>

namespace suujimikke {

// Whether the arguments ask for something done without a window. A plain scan of
// the options' names, made before the application exists.
bool asksForCommandLineAction(int argc, const char* const argv[]);

// What the window is asked to open as soon as it is shown, by the desktop entry's
// actions: the print dialog (--open-print-dialog), the help window (--open-help).
struct WindowOpenings
{
    bool printDialog = false;
    bool help = false;
};
WindowOpenings windowOpenings(const QStringList& arguments);

// Does what the arguments ask and gives the exit status: 0 done, 1 the file, the
// help or the version could not be written, 2 the command line is wrong. Messages
// go to standard error, help and version to standard output. `arguments` are as
// the application decoded them; `argv` as typed, for a file name's exact bytes.
// `outputClosed`: the program was started with standard output closed.
int runCommandLine(const QStringList& arguments, int argc, const char* const argv[], bool outputClosed);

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
