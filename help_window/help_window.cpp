#include "help_window/help_window.h"

#include "help_window/help_text.h"
#include "platform/desktop.h"

#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QList>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

#include <array>

namespace suujimikke {

namespace {

// Sizes in pixels, as every other text of our windows: headings over running text
// large enough for a child to read at arm's length.
const QString kHeading
    = QStringLiteral("<p style=\"font-size:22px; font-weight:bold; margin-top:14px\">%1</p>");
const QString kSum = QStringLiteral("<p style=\"font-size:28px; font-weight:bold\">%1</p>");

QString cell(const QString& text)
{
    return QStringLiteral("<td align=\"center\" width=\"44\">%1</td>").arg(text);
}

QString howToPlay()
{
    return kHeading.arg(QStringLiteral("あそびかた"))
        + QStringLiteral(
            "<ol>"
            "<li>1 から 31 までの かずを ひとつ、こころの なかで きめてね。"
            "たとえば、じぶんの としや、たんじょうびの ひにち。</li>"
            "<li>したの 「壱（いち）」「弐（に）」「参（さん）」「四（よん）」「五（ご）」を おして、"
            "カードを 1まいずつ みてね。</li>"
            "<li>きめた かずが カードに あったら 「ある」、なかったら 「ない」を おしてね。</li>"
            "<li>5まい ぜんぶ こたえたら 「探索（たんさく）」を おしてね。"
            "きめた かずが みぎうえに でるよ。</li>"
            "<li>もういちど あそぶ ときは 「戻る（もどる）」を おしてね。</li>"
            "</ol>");
}

// How to play by the keys with a screen reader, for a child who cannot see the
// screen: a part of its own after the rules.
QString howToPlayByKeys()
{
    return kHeading.arg(QStringLiteral("めで みなくても あそべるよ"))
        + QStringLiteral(
            "<p>スクリーンリーダーと キーボードで あそべるよ。</p>"
            "<p>カードの ならびで、ひだりと みぎの やじるしキーを おすと カードが かわって、"
            "その カードの かずを よみあげるよ。</p>"
            "<p>カードの ならびで Tab キーを "
            "おすと、「戻る（もどる）」、「探索（たんさく）」、「終了（しゅうりょう）」、"
            "その カードの 「ある」の じゅんに いくよ。「ない」へは みぎの やじるしキーで いくよ。"
            "スペースキーで こたえてね。</p>"
            "<p>5まい こたえたら 「探索」で スペースキーを おしてね。みつけた かずを よみあげるよ。"
            "みつからない ときは、なにを みなおすか いうよ。</p>"
            "<p>「戻る」で スペースキーを おすと、こたえが ぜんぶ きえるよ。"
            "この まどは F1 キーで ひらいて、Esc キーで とじるよ。</p>");
}

QString whyItWorks()
{
    QStringList captions;
    QStringList smallest;
    for (int card = 1; card <= 5; ++card) {
        captions << cell(QString::fromUtf8(kCardCaptions[std::size_t(card - 1)]));
        smallest << cell(QString::number(CardWeight(card)));
    }
    return kHeading.arg(QStringLiteral("どうして あたるの？（たねあかし）"))
        + QStringLiteral(
            "<p>どの カードも、いちばん はじめの かずを みてね。"
            "それが その カードで いちばん ちいさい かずだよ。</p>"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
            "<tr><td>カード</td>%1</tr><tr><td>いちばん ちいさい かず</td>%2</tr></table>"
            "<p>「ある」と こたえた カードの いちばん ちいさい かずを ぜんぶ たすと、"
            "きめた かずに なるんだ。</p>"
            "<p>たとえば 13 は 壱 と 参 と 四 に あるよ。1 + 4 + 8 で 13。</p>"
            "<p>1、2、4、8、16 から いくつか えらんで たせば、1 から 31 までの どの かずも つくれるよ。"
            "つくりかたは ひとつだけ。だから カードは まちがえないんだ。</p>")
              .arg(captions.join(QString()), smallest.join(QString()));
}

QStringList cardsNamed(const QList<int>& cards)
{
    QStringList names;
    for (int card : cards)
        names << QString::fromUtf8(kCardCaptions[std::size_t(card - 1)]);
    return names;
}

QList<int> cardsAnswered(const AnswerSet& answers, AnswerState state)
{
    QList<int> cards;
    for (int card = 1; card <= 5; ++card) {
        if (answers[std::size_t(card - 1)] == state)
            cards << card;
    }
    return cards;
}

// The five answers, card 五 first, over the digits they stand for.
QString answerTable(const AnswerSet& answers, bool withDigits)
{
    QStringList captions;
    QStringList given;
    QStringList digits;
    for (int card = 5; card >= 1; --card) {
        const AnswerState answer = answers[std::size_t(card - 1)];
        captions << cell(QString::fromUtf8(kCardCaptions[std::size_t(card - 1)]));
        given << cell(answer == AnswerState::Present ? QStringLiteral("ある")
                : answer == AnswerState::Absent      ? QStringLiteral("ない")
                                                     : QStringLiteral("まだ"));
        digits << cell(answer == AnswerState::Present ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString rows = QStringLiteral("<tr><td>カード</td>%1</tr><tr><td>こたえ</td>%2</tr>")
                       .arg(captions.join(QString()), given.join(QString()));
    if (withDigits)
        rows += QStringLiteral("<tr><td>すうじ</td>%1</tr>").arg(digits.join(QString()));
    return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">%1</table>").arg(rows);
}

// What to check after a search that found nothing, with no word of the secret.
QString whatToCheck(ResultCode code, const AnswerSet& answers)
{
    if (code != kErrorCode)
        return QString();
    const QList<int> unanswered = cardsAnswered(answers, AnswerState::Unanswered);
    const QString advice = unanswered.isEmpty()
        ? QStringLiteral(
              "<p>ぜんぶの カードが 「ない」に なって いるよ。きめた かずが 1 から 31 の あいだか、"
              "カードを 1まいずつ もういちど よく みてね。</p>")
        : QStringLiteral("<p>まだ こたえて いない カードが あるよ：%1。"
                         "ぜんぶの カードに 「ある」か 「ない」を おしてから、「探索」を おしてね。</p>")
              .arg(cardsNamed(unanswered).join(QStringLiteral("、")));
    return kHeading.arg(QStringLiteral("みつからなかった ときは")) + advice;
}

QString lastResult(ResultCode code, const AnswerSet& answers)
{
    const QString heading = QStringLiteral("<a name=\"found\"></a>")
        + kHeading.arg(
            code == kErrorCode ? QStringLiteral("さっきの こたえ") : QStringLiteral("さっき みつけた かず"));
    const QList<int> present = cardsAnswered(answers, AnswerState::Present);
    QStringList weights;
    int sum = 0;
    for (int card : present) {
        weights << QString::number(CardWeight(card));
        sum += CardWeight(card);
    }
    if (code == kErrorCode) {
        // The answers so far, and what they add up to: a child sees which card is
        // missing, or that nothing adds up to 0.
        const QList<int> unanswered = cardsAnswered(answers, AnswerState::Unanswered);
        const QString added = present.size() < 2
            ? QString::number(sum)
            : QStringLiteral("%1 = %2").arg(weights.join(QStringLiteral(" + "))).arg(sum);
        QString explanation = unanswered.isEmpty()
            ? QStringLiteral(
                  "<p>「ある」が ひとつも ないと、たしざんは 0。0 は どの カードにも ない かずだよ。"
                  "1 から 31 までの かずなら、かならず どれかの カードに あるから、"
                  "きめた かずが 1 から 31 の あいだか、カードを もういちど よく みてね。</p>")
            : QStringLiteral("<p>%1 の カードに まだ こたえて いないから、かずが きまらないよ。"
                             "ぜんぶ こたえてから 「探索」を おしてね。</p>")
                  .arg(cardsNamed(unanswered).join(QStringLiteral("、")));
        return heading
            + QStringLiteral(
                "<p>みつからなかったよ。「ある」の カードの いちばん ちいさい かずを たすと：</p>")
            + kSum.arg(added) + answerTable(answers, false) + explanation;
    }
    if (code < 1 || code > kLargestNumber) {
        return heading
            + QStringLiteral("<p>「探索」で かずが みつかると、ここに その かずの たしざんが でるよ。</p>");
    }
    QString binary;
    for (int card = 5; card >= 1; --card)
        binary += (code & CardWeight(card)) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return heading + kSum.arg(QStringLiteral("%1 = %2").arg(code).arg(weights.join(QStringLiteral(" + "))))
        + QStringLiteral("<p>「ある」を 1、「ない」を 0 に して、五 から 壱 へ ならべてみよう。</p>")
        + answerTable(answers, true)
        + QStringLiteral("<p>%1 は、%2 を 0 と 1 だけで かいた かず（2しんすう）だよ。</p>")
              .arg(binary)
              .arg(code);
}

} // namespace

QString HelpWindow::text(bool secret, ResultCode code, const AnswerSet& answers)
{
    return secret ? whyItWorks() + lastResult(code, answers)
                  : howToPlay() + whatToCheck(code, answers) + howToPlayByKeys();
}

HelpWindow::HelpWindow(Desktop& desktop, QWidget* parent) : QWidget(parent, Qt::Window), m_desktop(desktop)
{
    // Before anything is set on the window: newer Qt versions make a window's
    // accessible interface, and keep it, as soon as its name or title changes.
    installHelpAccessibility();
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // In kana, as everything in it, for a child who cannot read the kanji yet.
    setWindowTitle(QStringLiteral("あそびかたと たねあかし"));

    m_text = new HelpText(this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    m_text->setOpenLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setAccessibleName(windowTitle());

    m_secret = new QPushButton(this);
    m_secret->setObjectName(QStringLiteral("HelpSecret"));
    // A plain button whose caption says where it leads: a screen reader would call a
    // checkable one a check box.
    connect(m_secret, &QPushButton::clicked, this, &HelpWindow::turnPage);

    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_secret);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    adoptClassicLook(*this);
    // Running text for a child: larger than the dialog face of the other windows.
    m_text->setFont(gothicFont(12));
    close->setMinimumWidth(pointsToPixels(60));
    resize(sizeHint());
    showPage();
}

// Closing, by the window manager's button too, only hides it: a window closed is
// given up by the windowing system and made anew at the next opening, and each
// time Qt keeps a little of it.
void HelpWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

QSize HelpWindow::sizeHint() const
{
    return { pointsToPixels(330), pointsToPixels(525) };
}

QSize HelpWindow::minimumSizeHint() const
{
    return { pointsToPixels(255), pointsToPixels(270) };
}

void HelpWindow::showResult(ResultCode code, const AnswerSet& answers)
{
    m_code = code;
    m_answers = answers;
    showPage();
}

void HelpWindow::showSecret(bool shown)
{
    m_showsSecret = shown;
    showPage();
}

void HelpWindow::turnPage()
{
    showSecret(!m_showsSecret);
    // The button keeps the keyboard, and a screen reader hears where it led.
    m_desktop.announce(*this,
        m_showsSecret ? QStringLiteral("たねあかしの ページに したよ。")
                      : QStringLiteral("あそびかたの ページに もどったよ。"));
}

bool HelpWindow::showsSecret() const
{
    return m_showsSecret;
}

void HelpWindow::showPage()
{
    const bool secret = showsSecret();
    m_secret->setText(secret ? QStringLiteral("あそびかたに もどる") : QStringLiteral("たねあかしを みる"));
    m_text->setHtml(text(secret, m_code, m_answers));
    // A child who has just searched wants the sum first; the rest is a scroll away.
    if (secret && m_code != kStartingCode)
        m_text->scrollToAnchor(QStringLiteral("found"));
}

} // namespace suujimikke
