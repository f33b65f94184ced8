// Which of Qt's platforms the program asks for, decided from its arguments and the
// session before the application exists. Standard C++ only, so the choice is tested
// as a plain function.
#pragma once

#include <string>
#include <vector>

namespace suujimikke {

// What of the session the choice depends on; empty means unset.
struct Session
{
    std::string qpaPlatform; // QT_QPA_PLATFORM
    std::string sessionType; // XDG_SESSION_TYPE
    std::string waylandDisplay; // WAYLAND_DISPLAY
};

// The arguments to create the application with: `arguments` (the program's name
// first) with a platform added where the program chooses one.
// - A command-line action (printing to a file, help, version) shows no window:
//   the program's name and "-platform offscreen" alone. The command line reads
//   the arguments itself, and none of them is Qt's to take, not even one that
//   looks like Qt's own where a value of ours belongs (--print-cards -reverse).
// - In a Wayland session, "-platform xcb;wayland" goes first: XWayland, where our
//   windows can be placed and kept above, then Wayland itself. A platform the user
//   chose (QT_QPA_PLATFORM or -platform) is left alone.
std::vector<std::string> applicationArguments(
    const std::vector<std::string>& arguments, bool commandLineAction, const Session& session);

} // namespace suujimikke
