// A name the user typed, as a message shows it: every control character written
// as an escape (a newline as \n, an escape as \033, as coreutils shows names), so
// that a name can neither begin a line of its own nor drive the terminal.
#pragma once

#include <QString>

namespace suujimikke {

QString quotedName(const QString& name);

} // namespace suujimikke
