// The program's own command line: printing the cards to a PDF file, --help and
// --version. None of them shows a window, so main.cpp starts the application
// without a display when one is asked for.
#pragma once

#include <QStringList>

namespace suujimikke {

// Whether the arguments ask for something done without a window. A plain scan of
// the options' names, made before the application exists.
bool asksForCommandLineAction(int argc, const char* const argv[]);

// Does what the arguments ask and gives the exit status: 0 done, 1 the file, the
// help or the version could not be written, 2 the command line is wrong. Messages
// go to standard error, help and version to standard output. `arguments` are as
// the application decoded them; `argv` as typed, for a file name's exact bytes.
// `outputClosed`: the program was started with standard output closed.
int runCommandLine(const QStringList& arguments, int argc, const char* const argv[], bool outputClosed);

} // namespace suujimikke
