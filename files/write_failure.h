// Why a file was not written, said in both of the program's languages: the
// Japanese for the window's report and the first line of a command-line message,
// the English for its second line.
#pragma once

#include <QString>

namespace suujimikke {

// Both empty when the file was written.
struct WriteFailure
{
    QString japanese;
    QString english;

    bool failed() const { return !japanese.isEmpty(); }
};

// The reason for a system error number (errno), in both languages.
WriteFailure writeFailure(int error);

} // namespace suujimikke
