// How to play, in words a child of eight reads, in UTF-8: the help window shows
// them, and the rules page printed for the children to take home says the same.
#pragma once

#include <array>
#include <string>

namespace suujimikke {

inline constexpr const char* kPlayRulesHeading = "あそびかた";

// The steps, one a list item. They count the screen's cards and name its tabs from
// core/deduction.h: "1 から 31 までの かずを ひとつ…", "したの 「壱（いち）」…".
std::array<std::string, 5> playRulesSteps();

} // namespace suujimikke
