#include "help_window/help_window.h"

#include "help_window/help_text.h"
#include "widgets/word_joiner.h"

#include "core/play_rules.h"
#include "platform/desktop.h"

#include "widgets/classic_look.h"
#include "widgets/fonts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QList>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace suujimikke {

namespace {

// Sizes in pixels, as every other text of our windows, at the zoom the page is
// made for: headings over running text large enough for a child to read at arm's
// length; paragraphs and tables spaced as the text is sized.
class PageSizes
{
public:
    explicit PageSizes(double zoom) : m_zoom(zoom) { }

    // Pixels at the page's zoom, whole.
    QString px(int pixels) const { return QString::number(std::lround(pixels * m_zoom)); }

    QString heading(const QString& text) const
    {
        return QStringLiteral("<p style=\"font-size:%1px; font-weight:bold; margin-top:%2px\">%3</p>")
            .arg(px(22), px(14), text);
    }
    QString sum(const QString& text) const
    {
        return QStringLiteral("<p style=\"font-size:%1px; font-weight:bold\">%2</p>").arg(px(28), text);
    }
    QString cell(const QString& text) const
    {
        return QStringLiteral("<td align=\"center\" width=\"%1\">%2</td>").arg(px(44), text);
    }
    QString table(const QString& rows) const
    {
        return QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"%1\">%2</table>")
            .arg(px(4), rows);
    }
    // A paragraph's and a list's space above and below: Qt's 12 pixels, zoomed.
    QString styleSheet() const
    {
        return QStringLiteral("p, ol { margin-top: %1px; margin-bottom: %1px }").arg(px(12));
    }

private:
    double m_zoom;
};

QString howToPlay(const PageSizes& page)
{
    QString steps;
    for (const std::string& step : playRulesSteps())
        steps += QStringLiteral("<li>%1</li>").arg(QString::fromStdString(step));
    return page.heading(QString::fromUtf8(kPlayRulesHeading)) + QStringLiteral("<ol>%1</ol>").arg(steps);
}

// How to play by the keys with a screen reader, for a child who cannot see the
// screen: a part of its own after the rules.
QString howToPlayByKeys(const PageSizes& page)
{
    return page.heading(QStringLiteral("めで みなくても あそべるよ"))
        + QStringLiteral(
            "<p>スクリーンリーダーと キーボードで あそべるよ。</p>"
            "<p>カードの ならびで、ひだりと みぎの やじるしキーを おすと カードが かわって、"
            "その カードの かずを よみあげるよ。</p>"
            "<p>カードの ならびで Tab キーを "
            "おすと、「戻る（もどる）」、「探索（たんさく）」、「終了（しゅうりょう）」、"
            "その カードの 「ある」の じゅんに いくよ。「ない」へは みぎの やじるしキーで いくよ。"
            "スペースキーで こたえてね。</p>"
            "<p>%1まい こたえたら 「探索」で スペースキーを おしてね。みつけた かずを よみあげるよ。"
            "みつからない ときは、なにを みなおすか いうよ。</p>"
            "<p>「戻る」で スペースキーを おすと、こたえが ぜんぶ きえるよ。"
            "この まどは F1 キーで ひらいて、Esc キーで とじるよ。</p>")
              .arg(kCardCount);
}

// For a large monitor, or a class watching from afar: the windows' size, chosen in
// the main window's menu.
QString largerWindows(const PageSizes& page)
{
    return page.heading(QStringLiteral("まどを おおきく するには"))
        + QStringLiteral(
            "<p>すうじみっけの まどの うえで みぎクリックして、「まどの おおきさ」を えらんでね。"
            "つぎに ひらいた ときから、その おおきさに なるよ。"
            "がめんに はいりきらない ときは、はいる おおきさに なるよ。</p>");
}

QString whyItWorks(const PageSizes& page)
{
    QStringList captions;
    QStringList smallest;
    QStringList weights;
    for (int card = 1; card <= kCardCount; ++card) {
        captions << page.cell(QString::fromUtf8(cardCaption(card)));
        smallest << page.cell(QString::number(cardWeight(card)));
        weights << QString::number(cardWeight(card));
    }
    // The worked example: 13 is on 壱, 参 and 四, 1 + 4 + 8.
    constexpr int kExample = 13;
    QStringList onCards;
    QStringList added;
    for (int card : cardsOf(kExample)) {
        onCards << QString::fromUtf8(cardCaption(card));
        added << QString::number(cardWeight(card));
    }
    return page.heading(QStringLiteral("どうして あたるの？（たねあかし）"))
        + QStringLiteral("<p>どの カードも、いちばん はじめの かずを みてね。"
                         "それが その カードで いちばん ちいさい かずだよ。</p>"
                         "%1"
                         "<p>「ある」と こたえた カードの いちばん ちいさい かずを ぜんぶ たすと、"
                         "きめた かずに なるんだ。</p>")
              .arg(page.table(
                  QStringLiteral("<tr><td>カード</td>%1</tr><tr><td>いちばん ちいさい かず</td>%2</tr>")
                      .arg(captions.join(QString()), smallest.join(QString()))))
        + QStringLiteral("<p>たとえば %1 は %2 に あるよ。%3 で %1。</p>")
              .arg(QString::number(kExample), onCards.join(QStringLiteral(" と ")),
                  added.join(QStringLiteral(" + ")))
        + QStringLiteral("<p>%1 から いくつか えらんで たせば、1 から %2 までの どの かずも つくれるよ。"
                         "つくりかたは ひとつだけ。だから カードは まちがえないんだ。</p>")
              .arg(weights.join(QStringLiteral("、")), QString::number(kLargestNumber));
}

QStringList cardsNamed(const QList<int>& cards)
{
    QStringList names;
    for (int card : cards)
        names << QString::fromUtf8(cardCaption(card));
    return names;
}

QList<int> cardsAnswered(const AnswerSet& answers, AnswerState state)
{
    QList<int> cards;
    for (int card = 1; card <= kCardCount; ++card) {
        if (answers[std::size_t(card - 1)] == state)
            cards << card;
    }
    return cards;
}

// The five answers, card 五 first, over the digits they stand for.
QString answerTable(const AnswerSet& answers, bool withDigits, const PageSizes& page)
{
    QStringList captions;
    QStringList given;
    QStringList digits;
    for (int card = kCardCount; card >= 1; --card) {
        const AnswerState answer = answers[std::size_t(card - 1)];
        captions << page.cell(QString::fromUtf8(cardCaption(card)));
        given << page.cell(answer == AnswerState::Present ? QStringLiteral("ある")
                : answer == AnswerState::Absent           ? QStringLiteral("ない")
                                                          : QStringLiteral("まだ"));
        digits << page.cell(answer == AnswerState::Present ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QString rows = QStringLiteral("<tr><td>カード</td>%1</tr><tr><td>こたえ</td>%2</tr>")
                       .arg(captions.join(QString()), given.join(QString()));
    if (withDigits)
        rows += QStringLiteral("<tr><td>すうじ</td>%1</tr>").arg(digits.join(QString()));
    return page.table(rows);
}

// What to check after a search that found nothing, with no word of the secret.
QString whatToCheck(ResultCode code, const AnswerSet& answers, const PageSizes& page)
{
    if (code != kErrorCode)
        return QString();
    const QList<int> unanswered = cardsAnswered(answers, AnswerState::Unanswered);
    const QString advice = unanswered.isEmpty()
        ? QStringLiteral(
              "<p>ぜんぶの カードが 「ない」に なって いるよ。きめた かずは 1 から %1 までの どれかに "
              "してね。"
              "それから カードを 1まいずつ もういちど みて、その かずが あったら 「ある」を おしてね。</p>")
              .arg(kLargestNumber)
        : QStringLiteral("<p>まだ こたえて いない カードが あるよ：%1。"
                         "ぜんぶの カードに 「ある」か 「ない」を おしてから、「探索」を おしてね。</p>")
              .arg(cardsNamed(unanswered).join(QStringLiteral("、")));
    return page.heading(QStringLiteral("みつからなかった ときは")) + advice;
}

QString lastResult(ResultCode code, const AnswerSet& answers, const PageSizes& page)
{
    const QString heading = QStringLiteral("<a name=\"found\"></a>")
        + page.heading(
            code == kErrorCode ? QStringLiteral("さっきの こたえ") : QStringLiteral("さっき みつけた かず"));
    const QList<int> present = cardsAnswered(answers, AnswerState::Present);
    QStringList weights;
    int sum = 0;
    for (int card : present) {
        weights << QString::number(cardWeight(card));
        sum += cardWeight(card);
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
                  "1 から %1 までの かずは、かならず どれかの カードに あるよ。"
                  "カードを 1まいずつ もういちど みてね。</p>")
                  .arg(kLargestNumber)
            : QStringLiteral("<p>%1 の カードに まだ こたえて いないから、かずが きまらないよ。"
                             "ぜんぶ こたえてから 「探索」を おしてね。</p>")
                  .arg(cardsNamed(unanswered).join(QStringLiteral("、")));
        return heading
            + QStringLiteral(
                "<p>みつからなかったよ。「ある」の カードの いちばん ちいさい かずを たすと：</p>")
            + page.sum(added) + answerTable(answers, false, page) + explanation;
    }
    if (code < 1 || code > kLargestNumber) {
        return heading
            + QStringLiteral("<p>「探索」で かずが みつかると、ここに その かずの たしざんが でるよ。</p>");
    }
    QString binary;
    for (int card = kCardCount; card >= 1; --card)
        binary += (code & cardWeight(card)) != 0 ? QLatin1Char('1') : QLatin1Char('0');
    return heading + page.sum(QStringLiteral("%1 = %2").arg(code).arg(weights.join(QStringLiteral(" + "))))
        + QStringLiteral("<p>「ある」を 1、「ない」を 0 に して、%1 から %2 へ ならべてみよう。</p>")
              .arg(QString::fromUtf8(cardCaption(kCardCount)), QString::fromUtf8(cardCaption(1)))
        + answerTable(answers, true, page)
        + QStringLiteral("<p>%1 は、%2 を 0 と 1 だけで かいた かず（2しんすう）だよ。</p>")
              .arg(binary)
              .arg(code);
}

// The sizes the text can be shown at, in percent, as a browser steps through them.
constexpr std::array kZoomSteps { 50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300 };
// The buttons follow the text only this far: beyond it they would crowd the text
// out of a narrow window, and the class reads the text, not them.
constexpr int kMostButtonZoom = 150;
constexpr double kTextPoints = 12;

// A key given twice would make the shortcut ambiguous, and it would do nothing.
void addKey(QList<QKeySequence>& keys, QKeyCombination key)
{
    if (!keys.contains(QKeySequence(key)))
        keys << QKeySequence(key);
}

// Every key a keyboard gives for zooming: "+" is Shift+";" on a Japanese keyboard
// and Shift+"=" on an American one, where Ctrl+"=" is taken for it too, as
// browsers do; and the keypad's.
QList<QKeySequence> zoomInKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    for (const QKeyCombination key :
        { Qt::ControlModifier | Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Plus,
            Qt::ControlModifier | Qt::Key_Equal, Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Equal,
            Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Semicolon,
            Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus })
        addKey(keys, key);
    return keys;
}

QList<QKeySequence> zoomOutKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::ZoomOut);
    for (const QKeyCombination key :
        { Qt::ControlModifier | Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus })
        addKey(keys, key);
    return keys;
}

QList<QKeySequence> zoomResetKeys()
{
    return { QKeySequence(Qt::ControlModifier | Qt::Key_0),
        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0) };
}

} // namespace

QString HelpWindow::text(bool secret, ResultCode code, const AnswerSet& answers, int zoom)
{
    const PageSizes page(zoom / 100.0);
    return secret
        ? whyItWorks(page) + lastResult(code, answers, page)
        : howToPlay(page) + whatToCheck(code, answers, page) + howToPlayByKeys(page) + largerWindows(page);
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
    // Read only: a page turned or zoomed is nothing to undo.
    m_text->setUndoRedoEnabled(false);
    // Qt's own Ctrl+wheel would change only the text without a size of its own.
    m_text->viewport()->installEventFilter(this);

    m_secret = new QPushButton(this);
    m_secret->setObjectName(QStringLiteral("HelpSecret"));
    // A plain button whose caption says where it leads: a screen reader would call a
    // checkable one a check box.
    connect(m_secret, &QPushButton::clicked, this, &HelpWindow::turnPage);

    m_close = new QPushButton(QStringLiteral("とじる"), this);
    m_close->setObjectName(QStringLiteral("HelpClose"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::hide);
    // X11 gives a key with Shift as several candidates ("+", Shift+"=" and Shift+"+"),
    // so one press can match several keys of the same shortcut: Qt then calls it
    // ambiguous, and delivers it once, as such.
    const auto zoomBy = [this](const QList<QKeySequence>& keys, void (HelpWindow::*zoom)()) {
        auto* shortcut = new QShortcut(this);
        shortcut->setKeys(keys);
        connect(shortcut, &QShortcut::activated, this, zoom);
        connect(shortcut, &QShortcut::activatedAmbiguously, this, zoom);
    };
    zoomBy(zoomInKeys(), &HelpWindow::zoomIn);
    zoomBy(zoomOutKeys(), &HelpWindow::zoomOut);
    zoomBy(zoomResetKeys(), &HelpWindow::resetZoom);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_secret);
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    adoptClassicLook(*this);
    applyZoom();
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
    // Zoomed out, the window keeps its size and shows more of the text.
    const double grown = std::max(100, m_zoom) / 100.0;
    return { pointsToPixels(330 * grown), pointsToPixels(525 * grown) };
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
    renderPage();
    // A child who has just searched wants the sum first; the rest is a scroll away.
    if (secret && m_code != kStartingCode)
        m_text->scrollToAnchor(QStringLiteral("found"));
}

void HelpWindow::renderPage()
{
    // The page is made for the zoom: its sizes in pixels, which the widget's font
    // does not reach, are the zoom's. The list's numbers need only a little more
    // room: a narrow window keeps its width for the text.
    constexpr double kListIndent = 40;
    QTextDocument* document = m_text->document();
    document->setIndentWidth(kListIndent * std::min(m_zoom / 100.0, 1.5));
    document->setDefaultStyleSheet(PageSizes(m_zoom / 100.0).styleSheet());
    m_text->showPage(joinedWords(text(showsSecret(), m_code, m_answers, m_zoom)));
}

int HelpWindow::zoom() const
{
    return m_zoom;
}

void HelpWindow::setZoom(int percent)
{
    const int zoom = std::clamp(percent, kZoomSteps.front(), kZoomSteps.back());
    if (zoom == m_zoom)
        return;
    // The line at the top stays at the top, so a class keeps its place.
    const int shown = m_text->cursorForPosition(QPoint(0, 0)).position();
    m_zoom = zoom;
    // The window grows first, where the main window lets it, so the text is laid
    // out once for its new width.
    emit zoomChanged(zoom);
    applyZoom();
    renderPage();
    QTextCursor top(m_text->document());
    top.setPosition(std::min(shown, m_text->document()->characterCount() - 1));
    m_text->verticalScrollBar()->setValue(
        m_text->verticalScrollBar()->value() + m_text->cursorRect(top).top());
}

void HelpWindow::zoomIn()
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    setZoom(next == kZoomSteps.end() ? kZoomSteps.back() : *next);
}

void HelpWindow::resetZoom()
{
    setZoom(100);
}

void HelpWindow::zoomOut()
{
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    setZoom(next == kZoomSteps.begin() ? kZoomSteps.front() : *(next - 1));
}

// Fonts for the zoom: the text's running size, and the buttons' within their bound.
void HelpWindow::applyZoom()
{
    // Running text for a child: larger than the dialog face of the other windows.
    m_text->setFont(gothicFont(kTextPoints * m_zoom / 100.0));
    const double buttons = std::clamp(m_zoom, 100, kMostButtonZoom) / 100.0;
    QFont face = defaultFont();
    face.setPixelSize(int(std::lround(face.pixelSize() * buttons)));
    m_secret->setFont(face);
    m_close->setFont(face);
    m_close->setMinimumWidth(pointsToPixels(60 * buttons));
}

bool HelpWindow::zoomByWheel(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    // A notch is 120; a touchpad's smaller parts add up to one.
    m_wheelTurn += event->angleDelta().y();
    for (; m_wheelTurn >= 120; m_wheelTurn -= 120)
        zoomIn();
    for (; m_wheelTurn <= -120; m_wheelTurn += 120)
        zoomOut();
    event->accept();
    return true;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text->viewport() && event->type() == QEvent::Wheel)
        return zoomByWheel(static_cast<QWheelEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

// Ctrl+wheel over the buttons and the window's margins, which pass it on.
void HelpWindow::wheelEvent(QWheelEvent* event)
{
    if (!zoomByWheel(event))
        QWidget::wheelEvent(event);
}

} // namespace suujimikke
