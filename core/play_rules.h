// How to play, in words a child of eight reads, in UTF-8: the help window shows
// them, and the rules page printed for the children to take home says the same.
#pragma once

#include <array>

namespace suujimikke {

inline constexpr const char* kPlayRulesHeading = "あそびかた";

inline constexpr std::array<const char*, 5> kPlayRulesSteps {
    "1 から 31 までの かずを ひとつ、こころの なかで きめてね。"
    "たとえば、じぶんの としや、たんじょうびの ひにち。",
    "したの 「壱（いち）」「弐（に）」「参（さん）」「四（よん）」「五（ご）」を おして、"
    "カードを 1まいずつ みてね。",
    "きめた かずが カードに あったら 「ある」、なかったら 「ない」を おしてね。",
    "5まい ぜんぶ こたえたら 「探索（たんさく）」を おしてね。"
    "きめた かずが みぎうえに でるよ。",
    "もういちど あそぶ ときは 「戻る（もどる）」を おしてね。",
};

} // namespace suujimikke
