/*
 * Maps a 1-based card number to its caption and kana reading from fixed tables, with an empty
 * string outside 1 to 7. Cards are built by binary weight: a card of an n-card deck holds every
 * number up to 2^n - 1 that has the card's bit set, and a number's cards are its set bits.
 */
#include "core/decks.h"

#include <array>

namespace suujimikke {

namespace {

constexpr std::array<const char*, kLargestDeck> kCardCaptions { "壱", "弐", "参", "四", "五", "六", "七" };
constexpr std::array<const char*, kLargestDeck> kCardReadings { "いち", "に", "さん", "よん", "ご", "ろく",
    "なな" };

} // namespace

const char* cardCaption(int card)
{
    return card >= 1 && card <= kLargestDeck ? kCardCaptions[std::size_t(card - 1)] : "";
}

const char* cardReading(int card)
{
    return card >= 1 && card <= kLargestDeck ? kCardReadings[std::size_t(card - 1)] : "";
}

std::vector<int> deckCardNumbers(int cardCount, int card)
{
    std::vector<int> numbers;
    if (!isDeckSize(cardCount) || card < 1 || card > cardCount)
        return numbers;
    const int weight = cardWeight(card);
    numbers.reserve(std::size_t(deckNumbersPerCard(cardCount)));
    // In a five-card deck, card 3 weighs 4 and holds 4-7, 12-15, 20-23 and 28-31, sixteen numbers.
    for (int n = 1; n <= deckLargestNumber(cardCount); ++n) {
        if ((n & weight) != 0)
            numbers.push_back(n);
    }
    return numbers;
}

std::vector<int> cardsOf(int number)
{
    // Card k for each binary digit of the number that is 1, read from the lowest.
    std::vector<int> cards;
    // 6, binary 110, gives cards 2 and 3; 0 or less skips the loop and gives none.
    for (int card = 1; number > 0; ++card, number >>= 1) {
        if ((number & 1) != 0)
            cards.push_back(card);
    }
    return cards;
}

std::vector<int> weightsOf(int number)
{
    std::vector<int> weights;
    for (int card : cardsOf(number))
        weights.push_back(cardWeight(card));
    return weights;
}

} // namespace suujimikke
