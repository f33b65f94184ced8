// Japanese for a child is written with a space between words, and a line may break
// only there. Qt breaks Japanese text between any two characters, as its line
// breaking rules ask for, so the characters of each word are joined here by the
// invisible WORD JOINER, which Qt never breaks at.
#pragma once

#include <QString>

namespace suujimikke {

// The joiner between the characters of a word.
inline constexpr char16_t kWordJoiner = 0x2060;

// The HTML with its text's words joined, its markup left as it is. A line may still
// break at a space, after 、 。 ！ ？ and ： and between 」 and 「 (a list of names in
// brackets); text without Japanese is left as it is.
QString joinedWords(const QString& html);

} // namespace suujimikke
