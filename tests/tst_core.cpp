#include "core/deduction.h"

#include <QTest>

using namespace suujimikke;

Q_DECLARE_METATYPE(suujimikke::AnswerSet)

namespace {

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
};

void TestCore::deduceResult_data()
{
    QTest::addColumn<AnswerSet>("answers");
    QTest::addColumn<int>("expected");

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
    QCOMPARE(int(DeduceResult(answers)), expected);
}

// Each of the 32 complete answer sets names the one number whose cards are exactly
// its present ones, and so every number from 1 to 31 is reached exactly once.
void TestCore::everyCompleteAnswerSetNamesItsNumber()
{
    QSet<int> reached;
    for (int mask = 0; mask < 32; ++mask) {
        AnswerSet answers {};
        for (int card = 0; card < 5; ++card)
            answers[card] = (mask >> card) & 1 ? P : A;
        const int result = DeduceResult(answers);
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
    QCOMPARE(QString::fromStdString(ResultPicturePath(ResultCode(code))), path);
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
    const CardNumbers numbers = CardNumbersOf(card);
    QCOMPARE(QList<int>(numbers.begin(), numbers.end()), rows);
    QCOMPARE(CardWeight(card), rows.first());
    for (int i = 0; i < 16; ++i)
        QCOMPARE(CardCellNumber(card, i / 4 + 1, i % 4 + 1), rows[i]);
}

QTEST_APPLESS_MAIN(TestCore)
#include "tst_core.moc"
