#include "printing/take_home_rules.h"

#include "core/decks.h"
#include "core/play_rules.h"
#include "widgets/word_joiner.h"

#include <QStringList>

namespace suujimikke {

namespace {

// A card by its name and reading: 「壱（いち）」.
QString named(int card)
{
    return QStringLiteral("%1（%2）")
        .arg(QString::fromUtf8(cardCaption(card)), QString::fromUtf8(cardReading(card)));
}

// The first number of each card, in a sentence: "壱（いち）は 1、弐（に）は 2、…".
QString firstNumbers(int cardCount)
{
    QStringList cards;
    for (int card = 1; card <= cardCount; ++card)
        cards << QStringLiteral("%1は %2").arg(named(card)).arg(cardWeight(card));
    return cards.join(QStringLiteral("、"));
}

// The cards a number is on, largest first, and its sum in the same order:
// "五（ご）・参（さん）・壱（いち）" and "16 + 4 + 1".
QString cardsOf(int number, int cardCount)
{
    QStringList cards;
    for (int card = cardCount; card >= 1; --card) {
        if (number & cardWeight(card))
            cards << named(card);
    }
    return cards.join(QStringLiteral("・"));
}

QString sumOf(int number, int cardCount)
{
    QStringList weights;
    for (int card = cardCount; card >= 1; --card) {
        if (number & cardWeight(card))
            weights << QString::number(cardWeight(card));
    }
    return weights.join(QStringLiteral(" + "));
}

// The table to fill in, the largest card on top, so that its 1 and 0 read from the
// top are the number's binary digits: a row for each card with its name, room for
// the answer, the digit and the number added, and the sum at the bottom.
QString fillInTable(int cardCount, const QString& answer)
{
    QString rows;
    for (int card = cardCount; card >= 1; --card) {
        rows += QStringLiteral(
            "<tr><td align=\"center\">%1</td><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>")
                    .arg(named(card));
    }
    return QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" width=\"100%\">"
        "<tr><th width=\"28%\">カード</th><th width=\"28%\">%1</th><th width=\"16%\">1／0</th>"
        "<th width=\"28%\">たす かず</th></tr>"
        "%2"
        "<tr><td colspan=\"3\" align=\"right\">あわせて</td><td>&nbsp;</td></tr>"
        "</table>")
        .arg(answer, rows);
}

// How two play with number cards; how dot cards make every number of the set.
// Both take the heading's colour, the heading, the count, the largest number, the
// first numbers, the example, the cards of the example and its sum.
constexpr const char* kNumberRules
    = "<h1 style=\"color:%1\">%2</h1>"
      "<p>%3まいの カードで、1 から %4 までの かずを あてる あそびです。ふたりで あそぼう。</p>"
      "<ol>"
      "<li>ひとりが、1 から %4 までの かずを ひとつ、こころの なかで きめてね。</li>"
      "<li>もう ひとりが、カードを 1まいずつ みせて、「この カードに ある？ ない？」と きいてね。</li>"
      "<li>「ある」と いわれた カードの、いちばん はじめの かずを たして いってね。"
      "はじめの かずは、%5。</li>"
      "<li>%3まい ぜんぶ きいたら、たした かずが、きめた かずだよ。</li>"
      "</ol>"
      "<p><b>れい</b>：きめた かずが %6 なら、「ある」は %7。%8 = %6。</p>";

constexpr const char* kDotRules
    = "<h1 style=\"color:%1\">%2</h1>"
      "<p>てんの カード %3まいで、1 から %4 までの かずを つくる あそびです。</p>"
      "<ol>"
      "<li>てんの かずは、%5。1まいごとに 2ばいに なるよ。</li>"
      "<li>1 から %4 までの かずを ひとつ きめてね。</li>"
      "<li>おおきい カードから じゅんに、のこりの かずより てんが おおく なければ おもて、"
      "おおければ うらに してね。おもてに したら、その てんを のこりから ひいてね。</li>"
      "<li>おもての カードの てんを ぜんぶ かぞえると、きめた かずに なるよ。"
      "おもてを 1、うらを 0 と かくと、その かずの 2しんすう だよ。</li>"
      "</ol>"
      "<p><b>れい</b>：%6 なら、おもては %7。%8 = %6。</p>";

} // namespace

QString takeHomeRules(
    int cardCount, bool dotCards, int example, RulesShape shape, const QString& headingColour)
{
    const QString text = QString::fromUtf8(dotCards ? kDotRules : kNumberRules)
                             .arg(headingColour, QString::fromUtf8(kPlayRulesHeading))
                             .arg(cardCount)
                             .arg(deckLargestNumber(cardCount))
                             .arg(firstNumbers(cardCount))
                             .arg(example)
                             .arg(cardsOf(example, cardCount), sumOf(example, cardCount));
    const QString table
        = QStringLiteral("<h2 style=\"color:%1\">ひょうに かいて みよう</h2>%2")
              .arg(headingColour,
                  fillInTable(
                      cardCount, dotCards ? QStringLiteral("おもて／うら") : QStringLiteral("ある／ない")));
    if (shape == RulesShape::Upright)
        return joinedWords(text + table);
    return joinedWords(QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr>"
                                      "<td width=\"52%\" valign=\"top\">%1</td><td width=\"3%\"></td>"
                                      "<td width=\"45%\" valign=\"top\">%2</td></tr></table>")
            .arg(text, table));
}

} // namespace suujimikke
