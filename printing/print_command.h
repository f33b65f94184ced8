// The program's own command line: printing the cards to a PDF file, --help and
// --version. None of them shows a window, so main.cpp starts the application
// without a display when one is asked for.
#pragma once

#include <QStringList>

namespace suujimikke {

// Whether the arguments ask for something done without a window: any argument but
// Qt's own window options, which alone open the window. Ours are done, anything
// else is refused by name, with no display needed. A plain scan, made before the
// application exists.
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
// go to standard error, help and version to standard output; running out of memory
// ends the program (status 1). The arguments are read as typed, a file name's exact
// bytes among them; the application is given none of them. `closedAtStart`: the
// standard streams that were closed when the program started, a bit (1 << fd) for
// each, which nothing is written through.
int runCommandLine(int argc, const char* const argv[], unsigned closedAtStart);

} // namespace suujimikke
