/*
 * Builds the screen's five cards from the deck helpers, reads one cell of a card's grid, turns
 * five answers into a result code, and maps a code to its picture. cardCellNumber reads through
 * cardNumbersOf, and deduceResult and resultPicturePath share the ResultCode values, kErrorCode
 * among them.
 */
#include "core/deduction.h"

#include <algorithm>

namespace suujimikke {

CardNumbers cardNumbersOf(int card)
{
    CardNumbers numbers {};
    const std::vector<int> deck = deckCardNumbers(kCardCount, card);
    // Copies at most kNumbersPerCard numbers; a shorter deck leaves the remaining cells at zero
    // from the brace initialisation.
    std::copy_n(deck.begin(), std::min(deck.size(), numbers.size()), numbers.begin());
    return numbers;
}

int cardCellNumber(int card, int row, int column)
{
    // A row or column outside the grid gives 0 instead of an index past the array.
    if (row < 1 || row > kCardGridSide || column < 1 || column > kCardGridSide)
        return 0;
    // Row-major index: row 2, column 3 gives (2 - 1) * 4 + (3 - 1) = 6.
    return cardNumbersOf(card)[static_cast<std::size_t>((row - 1) * kCardGridSide + (column - 1))];
}

ResultCode deduceResult(const AnswerSet& answers)
{
    int sum = 0;
    for (int card = 1; card <= kCardCount; ++card) {
        switch (answers[static_cast<std::size_t>(card - 1)]) {
        case AnswerState::Present:
            sum += cardWeight(card);
            break;
        case AnswerState::Unanswered:
            // Returns at once, even when later cards are present.
            return kErrorCode;
        case AnswerState::Absent:
            break;
        }
    }
    // A complete answer set sums to 0 only when every card is absent.
    return sum == 0 ? kErrorCode : static_cast<ResultCode>(sum);
}

std::string resultPicturePath(ResultCode code)
{
    // Codes such as 0 or 32 name no picture and give an empty path.
    const bool named = (code >= 1 && code <= kLargestNumber) || code == kStartingCode || code == kErrorCode;
    if (!named)
        return {};
    return "data/number-d-" + std::to_string(code) + ".gif";
}

} // namespace suujimikke
