/*
 * Builds the five how-to-play sentences, taking the largest number, the card count and the tab
 * names from the deduction constants.
 */
#include "core/play_rules.h"

#include "core/deduction.h"

namespace suujimikke {

std::array<std::string, 5> playRulesSteps()
{
    // Each tab's name with its reading: 「壱（いち）」「弐（に）」…「五（ご）」.
    std::string tabs;
    // One bracketed caption with its reading for each card, run together.
    for (int card = 1; card <= kCardCount; ++card)
        tabs += std::string("「") + cardCaption(card) + "（" + cardReading(card) + "）」";
    return {
        "1 から " + std::to_string(kLargestNumber)
            + " までの かずを ひとつ、こころの なかで きめてね。"
              "たとえば、じぶんの としや、たんじょうびの ひにち。",
        "したの " + tabs + "を おして、カードを 1まいずつ みてね。",
        "きめた かずが カードに あったら 「ある」、なかったら 「ない」を おしてね。",
        std::to_string(kCardCount)
            + "まい ぜんぶ こたえたら 「探索（たんさく）」を おしてね。"
              "きめた かずが みぎうえに でるよ。",
        "もういちど あそぶ ときは 「戻る（もどる）」を おしてね。",
    };
}

} // namespace suujimikke
