// Printable decks of five, six or seven cards, built by the same rule as the
// screen's five: card k carries every number up to 2^n - 1 whose bit k - 1 is set,
// so a number stands on exactly the cards whose weights add up to it.
#pragma once

#include <vector>

namespace suujimikke {

inline constexpr int kSmallestDeck = 5;
inline constexpr int kLargestDeck = 7;

// Card k weighs 2^(k-1): 1, 2, 4 ... 64.
constexpr int cardWeight(int card)
{
    return 1 << (card - 1);
}

// The name of card k (1 to 7), in UTF-8: the tab of the screen's card, the heading
// of a printed one. The old formal numerals for one to three, then the plain ones:
// 壱 弐 参 四 五 六 七. Every text that names a card takes its name from here; an
// empty string for a card that does not exist.
const char* cardCaption(int card);

// How the name of card k reads, in kana, for a child who cannot read the numerals
// yet: いち に さん よん ご ろく なな. Empty for a card that does not exist.
const char* cardReading(int card);

constexpr bool isDeckSize(int cardCount)
{
    return cardCount >= kSmallestDeck && cardCount <= kLargestDeck;
}

// The largest number a deck of n cards finds: 31, 63 or 127.
constexpr int deckLargestNumber(int cardCount)
{
    return (1 << cardCount) - 1;
}

// How many numbers each card of a deck of n cards holds, half of the deck's
// numbers: 16, 32 or 64.
constexpr int deckNumbersPerCard(int cardCount)
{
    return 1 << (cardCount - 1);
}

// The numbers of card k (1 to n) of a deck of n cards, ascending: half of the
// deck's numbers, 16, 32 or 64. Empty for a card or deck size that does not exist.
std::vector<int> deckCardNumbers(int cardCount, int card);

// The cards a number stands on, smallest first: 21 is on cards 1, 3 and 5. Empty
// for a number below 1.
std::vector<int> cardsOf(int number);

// The weights that add up to a number, smallest first: 21 gives 1, 4 and 16, the
// weights of its cards. Empty for a number below 1.
std::vector<int> weightsOf(int number);

} // namespace suujimikke
