#include "help_window/help_window.h"

#include "core/decks.h"
#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <array>

namespace suujimikke {

namespace {

constexpr std::array<const char*, 5> kCaptions { "壱", "弐", "参", "四", "五" };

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

QString whyItWorks()
{
    QStringList captions;
    QStringList smallest;
    for (int card = 1; card <= 5; ++card) {
        captions << cell(QString::fromUtf8(kCaptions[std::size_t(card - 1)]));
        smallest << cell(QString::number(1 << (card - 1)));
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

QString foundNumber(int found)
{
    const QString heading
        = QStringLiteral("<a name=\"found\"></a>") + kHeading.arg(QStringLiteral("さっき みつけた かず"));
    if (found < 1 || found > 31) {
        return heading
            + QStringLiteral("<p>「探索」で かずが みつかると、ここに その かずの たしざんが でるよ。</p>");
    }
    QStringList weights;
    for (int weight : WeightsOf(found))
        weights << QString::number(weight);

    // The five answers, card 五 first, are the number's binary digits.
    QStringList captions;
    QStringList answers;
    QStringList digits;
    QString binary;
    for (int card = 5; card >= 1; --card) {
        const bool present = (found & (1 << (card - 1))) != 0;
        captions << cell(QString::fromUtf8(kCaptions[std::size_t(card - 1)]));
        answers << cell(present ? QStringLiteral("ある") : QStringLiteral("ない"));
        digits << cell(present ? QStringLiteral("1") : QStringLiteral("0"));
        binary += present ? QLatin1Char('1') : QLatin1Char('0');
    }
    return heading + kSum.arg(QStringLiteral("%1 = %2").arg(found).arg(weights.join(QStringLiteral(" + "))))
        + QStringLiteral(
            "<p>「ある」を 1、「ない」を 0 に して、五 から 壱 へ ならべてみよう。</p>"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
            "<tr><td>カード</td>%1</tr><tr><td>こたえ</td>%2</tr><tr><td>すうじ</td>%3</tr></table>"
            "<p>%4 は、%5 を 0 と 1 だけで かいた かず（2しんすう）だよ。</p>")
              .arg(captions.join(QString()), answers.join(QString()), digits.join(QString()), binary)
              .arg(found);
}

} // namespace

QString HelpWindow::text(int found)
{
    return howToPlay() + whyItWorks() + foundNumber(found);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("遊び方と種明かし"));

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("HelpText"));
    m_text->setOpenLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setAccessibleName(windowTitle());

    auto* close = new QPushButton(QStringLiteral("とじる"), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    adoptClassicLook(*this);
    // Running text for a child: larger than the dialog face of the other windows.
    m_text->setFont(gothicFont(12));
    close->setMinimumWidth(pointsToPixels(60));
    resize(pointsToPixels(420), pointsToPixels(520));
    showFound(0);
}

// Closing, by the window manager's button too, only hides it: a window closed is
// given up by the windowing system and made anew at the next opening, and each
// time Qt keeps a little of it.
void HelpWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    hide();
}

void HelpWindow::showFound(int number)
{
    m_text->setHtml(text(number));
    // A child who has just found a number wants its sum first; the rules are a
    // scroll away.
    if (number > 0)
        m_text->scrollToAnchor(QStringLiteral("found"));
}

} // namespace suujimikke
