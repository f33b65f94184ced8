// Every test draws with the program's own font list, made as main() makes it before
// the application exists: no test depends on the fonts a machine has, and the pixels
// the tests compare are those the program shows.
#include "startup/font_list.h"

namespace {

[[maybe_unused]] const bool g_ownFontList = suujimikke::useOwnFontList();

} // namespace
