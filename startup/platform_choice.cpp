/*
 * Builds the arguments for the Qt application: a command-line action gets only the program's name
 * and the offscreen platform; otherwise the arguments stay, with "-platform xcb;wayland" placed
 * after the name in a Wayland session unless the user chose a platform.
 */
#include "startup/platform_choice.h"

#include <algorithm>

namespace suujimikke {

std::vector<std::string> applicationArguments(
    const std::vector<std::string>& arguments, bool commandLineAction, const Session& session)
{
    if (commandLineAction) {
        return { arguments.empty() ? std::string("suujimikke") : arguments.front(), "-platform",
            "offscreen" };
    }
    std::vector<std::string> result = arguments;
    // Index 0 is skipped as the program's name; min keeps an empty list in range.
    const bool userChose = !session.qpaPlatform.empty()
        || std::find(
               arguments.begin() + std::min<std::size_t>(1, arguments.size()), arguments.end(), "-platform")
            != arguments.end();
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.empty();
    if (wayland && !userChose)
        result.insert(
            result.begin() + std::min<std::size_t>(1, result.size()), { "-platform", "xcb;wayland" });
    return result;
}

} // namespace suujimikke
