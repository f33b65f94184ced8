// The rules for the children to take home with the paper cards, in the kana of the
// help window's rules: how two play the trick with the cards of the set printed
// (its range, its count, the first number of each card), one worked example, and
// a table to fill in for the binary lesson. With dot cards, how the cards make
// every number of the set. Nothing on it asks for a key or a screen.
#pragma once

#include <QString>

namespace suujimikke {

// How the page is laid out in its room: the text above the table, or beside it,
// which suits a room wider than tall (half a sheet).
enum class RulesShape { Upright, Wide };

// The page as HTML, its words joined so that no line breaks inside one; `example`
// is a number of the set to work through, `headingColour` the colour of its
// headings as CSS.
QString takeHomeRules(
    int cardCount, bool dotCards, int example, RulesShape shape, const QString& headingColour);

} // namespace suujimikke
