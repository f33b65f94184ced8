// The five-card number trick, free of any user interface: the fixed deck, the
// answer given for each card, the rule that turns five answers into a result code,
// and the relative path of the picture that shows each code.
#pragma once

#include "core/decks.h"

#include <array>
#include <cstdint>
#include <string>

namespace suujimikke {

enum class AnswerState { Unanswered, Present, Absent };

// The screen's deck: five cards of sixteen numbers each, which find 1 to 31. Every
// text and table of the windows that counts the cards or their numbers counts them
// from here. The printer takes the same deck as the smallest of its own.
inline constexpr int kCardCount = 5;
inline constexpr int kNumbersPerCard = deckNumbersPerCard(kCardCount);
inline constexpr int kLargestNumber = deckLargestNumber(kCardCount);
static_assert(isDeckSize(kCardCount));

// Each card's numbers stand in a square grid, 4 x 4.
inline constexpr int kCardGridSide = 4;
static_assert(kCardGridSide * kCardGridSide == kNumbersPerCard);

// Names one result picture: 1 to 31 for a deduced number, kStartingCode for the
// starting picture (shown by the reset only) and kErrorCode for the error picture.
using ResultCode = std::int16_t;
using AnswerSet = std::array<AnswerState, kCardCount>;

inline constexpr ResultCode kStartingCode = 100;
inline constexpr ResultCode kErrorCode = 101;

using CardNumbers = std::array<int, kNumbersPerCard>;

// The sixteen numbers of card k of the screen's deck of five in ascending order,
// the order of its 4 x 4 grid read row by row.
CardNumbers cardNumbersOf(int card);

// The number in row and column (each 1 to kCardGridSide) of card k.
int cardCellNumber(int card, int row, int column);

// The first unanswered card ends the deduction with the error code, so one search
// yields at most one error; five absent cards are an error as well.
ResultCode deduceResult(const AnswerSet& answers);

// "data/number-d-<code>.gif"; empty for a code that names no picture.
std::string resultPicturePath(ResultCode code);

} // namespace suujimikke
