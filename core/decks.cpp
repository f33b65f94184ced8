#include "core/decks.h"

namespace suujimikke {

std::vector<int> DeckCardNumbers(int cardCount, int card)
{
    std::vector<int> numbers;
    if (!IsDeckSize(cardCount) || card < 1 || card > cardCount)
        return numbers;
    const int weight = CardWeight(card);
    numbers.reserve(std::size_t(1) << (cardCount - 1));
    for (int n = 1; n <= DeckLargestNumber(cardCount); ++n) {
        if ((n & weight) != 0)
            numbers.push_back(n);
    }
    return numbers;
}

std::vector<int> WeightsOf(int number)
{
    std::vector<int> weights;
    for (int weight = 1; number > 0 && weight <= number; weight <<= 1) {
        if ((number & weight) != 0)
            weights.push_back(weight);
    }
    return weights;
}

} // namespace suujimikke
