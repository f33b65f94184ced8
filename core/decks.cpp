#include "core/decks.h"

#include <array>

namespace suujimikke {

namespace {

constexpr std::array<const char*, kLargestDeck> kCardCaptions { "壱", "弐", "参", "四", "五", "六", "七" };
constexpr std::array<const char*, kLargestDeck> kCardReadings { "いち", "に", "さん", "よん", "ご", "ろく",
    "なな" };

} // namespace

const char* CardCaption(int card)
{
    return card >= 1 && card <= kLargestDeck ? kCardCaptions[std::size_t(card - 1)] : "";
}

const char* CardReading(int card)
{
    return card >= 1 && card <= kLargestDeck ? kCardReadings[std::size_t(card - 1)] : "";
}

std::vector<int> DeckCardNumbers(int cardCount, int card)
{
    std::vector<int> numbers;
    if (!IsDeckSize(cardCount) || card < 1 || card > cardCount)
        return numbers;
    const int weight = CardWeight(card);
    numbers.reserve(std::size_t(DeckNumbersPerCard(cardCount)));
    for (int n = 1; n <= DeckLargestNumber(cardCount); ++n) {
        if ((n & weight) != 0)
            numbers.push_back(n);
    }
    return numbers;
}

std::vector<int> CardsOf(int number)
{
    // Card k for each binary digit of the number that is 1, read from the lowest.
    std::vector<int> cards;
    for (int card = 1; number > 0; ++card, number >>= 1) {
        if ((number & 1) != 0)
            cards.push_back(card);
    }
    return cards;
}

std::vector<int> WeightsOf(int number)
{
    std::vector<int> weights;
    for (int card : CardsOf(number))
        weights.push_back(CardWeight(card));
    return weights;
}

} // namespace suujimikke
