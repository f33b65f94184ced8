// Printable decks of five, six or seven cards, built by the same rule as the
// screen's five: card k carries every number up to 2^n - 1 whose bit k - 1 is set,
// so a number stands on exactly the cards whose weights add up to it.
#pragma once

#include <array>
#include <vector>

namespace suujimikke {

inline constexpr int kSmallestDeck = 5;
inline constexpr int kLargestDeck = 7;

// Card k weighs 2^(k-1): 1, 2, 4 ... 64.
constexpr int CardWeight(int card)
{
    return 1 << (card - 1);
}

// The name of card k, in UTF-8: the tab of the screen's card, the heading of a
// printed one. The old formal numerals for one to three, then the plain ones.
inline constexpr std::array<const char*, kLargestDeck> kCardCaptions { "壱", "弐", "参", "四", "五", "六",
    "七" };
// How each name reads, in kana, for a child who cannot read the numerals yet.
inline constexpr std::array<const char*, kLargestDeck> kCardReadings { "いち", "に", "さん", "よん", "ご",
    "ろく", "なな" };

constexpr bool IsDeckSize(int cardCount)
{
    return cardCount >= kSmallestDeck && cardCount <= kLargestDeck;
}

// The largest number a deck of n cards finds: 31, 63 or 127.
constexpr int DeckLargestNumber(int cardCount)
{
    return (1 << cardCount) - 1;
}

// The numbers of card k (1 to n) of a deck of n cards, ascending: half of the
// deck's numbers, 16, 32 or 64. Empty for a card or deck size that does not exist.
std::vector<int> DeckCardNumbers(int cardCount, int card);

// The weights that add up to a number, smallest first: 21 gives 1, 4 and 16.
// Empty for a number below 1.
std::vector<int> WeightsOf(int number);

} // namespace suujimikke
