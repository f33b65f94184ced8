/*
 * Checks the number-guessing core against a fixed table of the five cards: turning five card
 * answers into a number or an error code, mapping result codes to picture paths, where each number
 * sits on a card, the printable decks of five to seven cards, and splitting a number into its
 * powers of two. Each check with a _data partner runs once per row that partner adds, and QFETCH
 * reads that row's columns by name. kDeck is the reference that every card test compares against.
 */
#include "core/decks.h"
#include "core/deduction.h"

#include <QTest>

#include <algorithm>

using namespace suujimikke;

// Lets QTest columns and QFETCH carry AnswerSet values.
Q_DECLARE_METATYPE(suujimikke::AnswerSet)

namespace {

// One-letter aliases so each data row reads as a five-card pattern.
constexpr auto U = AnswerState::Unanswered;
constexpr auto P = AnswerState::Present;
constexpr auto A = AnswerState::Absent;

// The deck as the cards show it, card by card, each row of four after the other.
const QList<int> kDeck[5] = {
    { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31 },
    { 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31 },
    { 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31 },
    { 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31 },
    { 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 },
};

} // namespace

class TestCore : public QObject
{
    Q_OBJECT

private slots:
    void deduceResult_data();
    void deduceResult();
    void everyCompleteAnswerSetNamesItsNumber();
    void resultPicturePath_data();
    void resultPicturePath();
    void deck_data();
    void deck();
    void printableDecks_data();
    void printableDecks();
    void printableDeckOfFiveIsTheScreensDeck();
    void weightsOf_data();
    void weightsOf();
};

void TestCore::deduceResult_data()
{
    QTest::addColumn<AnswerSet>("answers");
    QTest::addColumn<int>("expected");

    // Any unanswered card, or every card absent, gives 101, the code that resultPicturePath maps
    // to the error picture; otherwise present cards add their weights, e.g. P,P,A,A,P gives 1+2+16
    // = 19.
    QTest::addRow("nothing answered") << AnswerSet { U, U, U, U, U } << 101;
    QTest::addRow("all present") << AnswerSet { P, P, P, P, P } << 31;
    QTest::addRow("card 1 only") << AnswerSet { P, A, A, A, A } << 1;
    QTest::addRow("card 5 only") << AnswerSet { A, A, A, A, P } << 16;
    QTest::addRow("cards 1 and 3") << AnswerSet { P, A, P, A, A } << 5;
    QTest::addRow("cards 1, 2 and 5") << AnswerSet { P, P, A, A, P } << 19;
    QTest::addRow("all absent") << AnswerSet { A, A, A, A, A } << 101;
    QTest::addRow("card 5 unanswered") << AnswerSet { P, P, P, P, U } << 101;
    QTest::addRow("card 1 unanswered") << AnswerSet { U, P, P, P, P } << 101;
    QTest::addRow("unanswered between absents") << AnswerSet { A, A, U, A, A } << 101;
}

void TestCore::deduceResult()
{
    QFETCH(AnswerSet, answers);
    QFETCH(int, expected);
    QCOMPARE(int(suujimikke::deduceResult(answers)), expected);
}

// Each of the 32 complete answer sets names the one number whose cards are exactly
// its present ones, and so every number from 1 to 31 is reached exactly once.
void TestCore::everyCompleteAnswerSetNamesItsNumber()
{
    QSet<int> reached;
    // Bit k of mask answers card k+1, e.g. mask 5 (binary 00101) marks cards 1 and 3 present, and
    // the result 5 must lie on exactly those two cards.
    for (int mask = 0; mask < 32; ++mask) {
        AnswerSet answers {};
        for (int card = 0; card < 5; ++card)
            answers[card] = (mask >> card) & 1 ? P : A;
        const int result = suujimikke::deduceResult(answers);
        // Mask 0 is all absent, which names no number.
        if (mask == 0) {
            QCOMPARE(result, 101);
            continue;
        }
        QVERIFY2(result >= 1 && result <= 31, qPrintable(QString::number(result)));
        for (int card = 0; card < 5; ++card) {
            const bool onCard = kDeck[card].contains(result);
            QCOMPARE(onCard, answers[card] == P);
        }
        reached.insert(result);
    }
    // 31 non-zero masks reaching 31 distinct results means no two answer sets share a number.
    QCOMPARE(reached.size(), 31);
}

void TestCore::resultPicturePath_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("path");

    for (int n = 1; n <= 31; ++n)
        QTest::addRow("number %d", n) << n << QStringLiteral("data/number-d-%1.gif").arg(n);
    QTest::addRow("starting picture") << 100 << "data/number-d-100.gif";
    QTest::addRow("error picture") << 101 << "data/number-d-101.gif";
    // Codes outside 1 to 31, 100 and 101 give an empty path.
    QTest::addRow("zero") << 0 << "";
    QTest::addRow("32") << 32 << "";
    QTest::addRow("99") << 99 << "";
    QTest::addRow("102") << 102 << "";
    QTest::addRow("negative") << -7 << "";
}

void TestCore::resultPicturePath()
{
    QFETCH(int, code);
    QFETCH(QString, path);
    // The cast lets codes with no picture, including negatives, reach the function.
    QCOMPARE(QString::fromStdString(suujimikke::resultPicturePath(ResultCode(code))), path);
}

void TestCore::deck_data()
{
    QTest::addColumn<int>("card");
    QTest::addColumn<QList<int>>("rows");

    const char* captions[] = { "壱", "弐", "参", "四", "五" };
    for (int card = 1; card <= 5; ++card)
        QTest::addRow("%s", captions[card - 1]) << card << kDeck[card - 1];
}

void TestCore::deck()
{
    QFETCH(int, card);
    QFETCH(QList<int>, rows);
    const CardNumbers numbers = cardNumbersOf(card);
    QCOMPARE(QList<int>(numbers.begin(), numbers.end()), rows);
    // A card's weight is its first number, 1, 2, 4, 8 or 16.
    QCOMPARE(cardWeight(card), rows.first());
    // Cell i sits at 1-based row i/4+1 and column i%4+1, e.g. i = 6 is row 2, column 3, which on
    // card 1 holds 13.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(cardCellNumber(card, i / 4 + 1, i % 4 + 1), rows[i]);
}

void TestCore::printableDecks_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<int>("largest");
    QTest::addRow("5 cards") << 5 << 31;
    QTest::addRow("6 cards") << 6 << 63;
    QTest::addRow("7 cards") << 7 << 127;
}

// Every number stands on exactly the cards of its binary digits that are 1, each
// card holds half the numbers in ascending order, and nothing lies outside the deck.
void TestCore::printableDecks()
{
    QFETCH(int, cards);
    QFETCH(int, largest);
    QCOMPARE(deckLargestNumber(cards), largest);

    QList<QList<int>> deck;
    for (int card = 1; card <= cards; ++card) {
        const std::vector<int> numbers = deckCardNumbers(cards, card);
        // Each card holds half of 0..largest, e.g. 64 numbers for a seven-card deck whose largest
        // is 127.
        QCOMPARE(int(numbers.size()), (largest + 1) / 2);
        QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
        // The smallest number on card k is its weight 2^(k-1).
        QCOMPARE(numbers.front(), 1 << (card - 1));
        QCOMPARE(numbers.back(), largest);
        deck << QList<int>(numbers.begin(), numbers.end());
    }
    for (int n = 1; n <= largest; ++n) {
        QString digits = QString::number(n, 2);
        // Reversed, index card-1 holds the bit for that card, e.g. 6 is "110", read as "011", so
        // it lies on cards 2 and 3; a number with fewer digits than cards lies on none of the
        // higher cards.
        std::reverse(digits.begin(), digits.end());
        for (int card = 1; card <= cards; ++card) {
            const bool expected = card <= digits.size() && digits[card - 1] == QLatin1Char('1');
            QVERIFY2(deck[card - 1].contains(n) == expected,
                qPrintable(QStringLiteral("%1 on card %2").arg(n).arg(card)));
        }
    }
    // Card numbers outside 1..cards give an empty list.
    QVERIFY(deckCardNumbers(cards, 0).empty());
    QVERIFY(deckCardNumbers(cards, cards + 1).empty());
}

void TestCore::printableDeckOfFiveIsTheScreensDeck()
{
    for (int card = 1; card <= 5; ++card) {
        const CardNumbers screen = cardNumbersOf(card);
        const std::vector<int> printed = deckCardNumbers(5, card);
        QVERIFY(std::equal(screen.begin(), screen.end(), printed.begin(), printed.end()));
    }
    // A four-card or eight-card deck gives nothing, even for card 1.
    QVERIFY(deckCardNumbers(4, 1).empty());
    QVERIFY(deckCardNumbers(8, 1).empty());
}

void TestCore::weightsOf_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QList<int>>("weights");
    QTest::addRow("21") << 21 << QList<int> { 1, 4, 16 };
    QTest::addRow("1") << 1 << QList<int> { 1 };
    QTest::addRow("16") << 16 << QList<int> { 16 };
    QTest::addRow("31") << 31 << QList<int> { 1, 2, 4, 8, 16 };
    // Weights come in ascending order: 100 = 4 + 32 + 64.
    QTest::addRow("100") << 100 << QList<int> { 4, 32, 64 };
    QTest::addRow("127") << 127 << QList<int> { 1, 2, 4, 8, 16, 32, 64 };
    // Zero and negatives have no weights.
    QTest::addRow("0") << 0 << QList<int> {};
    QTest::addRow("negative") << -3 << QList<int> {};
}

void TestCore::weightsOf()
{
    QFETCH(int, number);
    QFETCH(QList<int>, weights);
    const std::vector<int> found = suujimikke::weightsOf(number);
    QCOMPARE(QList<int>(found.begin(), found.end()), weights);
}

// The core needs no widgets, so the tests run without an application object; the moc include
// builds the meta-object for the Q_OBJECT class declared in this file.
QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
