// What a screen reader asks of the texts of every window as its caret moves: the
// character, word, sentence, line or paragraph at, before and after an offset. Each
// query is answered at once, with a piece of the text; the help text reads a kanji
// by its reading and every press of an arrow key moves its caret.
#include "main_window_fixture.h"

#include "about_window/about_window.h"
#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "platform/qt_desktop.h"
#include "widgets/text_query.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>

#include <sys/wait.h>
#include <unistd.h>

using suujimikke::HelpWindow;

namespace {

// The query under way, told should it never answer: the test then ends at once
// with it named, rather than wait as long as the program would.
char queryUnderWay[512];

[[noreturn]] void queryNeverAnswered(int)
{
    const char said[] = "FAIL: no answer within 5 s: ";
    [[maybe_unused]] ssize_t written = write(STDERR_FILENO, said, sizeof said - 1);
    written = write(STDERR_FILENO, queryUnderWay, strlen(queryUnderWay));
    written = write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

struct Kind
{
    const char* name;
    QAccessible::TextBoundaryType boundary;
};
constexpr Kind kKinds[] { { "character", QAccessible::CharBoundary }, { "word", QAccessible::WordBoundary },
    { "sentence", QAccessible::SentenceBoundary }, { "line", QAccessible::LineBoundary },
    { "paragraph", QAccessible::ParagraphBoundary }, { "whole", QAccessible::NoBoundary } };

// Every query a screen reader may ask of a text, at every place that matters:
// before its start, at both ends and past its end. Each must answer within its
// deadline, with a piece of the text where the offset lies in it and nothing, at
// -1, where it does not. Returns the wrong answers, one line each.
QStringList askEverything(QAccessibleTextInterface& text, const QString& where)
{
    std::signal(SIGALRM, queryNeverAnswered);
    QStringList wrong;
    const int length = text.characterCount();
    const QString all = text.text(0, length);
    for (const int offset : { -2, -1, 0, 1, length - 1, length, length + 1 }) {
        for (const Kind& kind : kKinds) {
            for (int step = -1; step <= 1; ++step) {
                const QString query = QStringLiteral("%1: %2 %3 offset %4 of %5")
                                          .arg(where, QLatin1String(kind.name),
                                              QLatin1String(step < 0 ? "before"
                                                      : step == 0    ? "at"
                                                                     : "after"))
                                          .arg(offset)
                                          .arg(length);
                qstrncpy(queryUnderWay, query.toUtf8().constData(), sizeof queryUnderWay);
                int start = -3;
                int end = -3;
                alarm(5);
                const QString piece = step < 0 ? text.textBeforeOffset(offset, kind.boundary, &start, &end)
                    : step == 0                ? text.textAtOffset(offset, kind.boundary, &start, &end)
                                               : text.textAfterOffset(offset, kind.boundary, &start, &end);
                alarm(0);
                const bool inside = offset >= 0 && offset <= length;
                const bool right = inside
                    ? start >= 0 && start <= end && end <= length && piece == all.mid(start, end - start)
                    : piece.isEmpty() && start == -1 && end == -1;
                if (!right)
                    wrong << QStringLiteral("%1 gave \"%2\" [%3, %4]").arg(query, piece).arg(start).arg(end);
            }
        }
    }
    return wrong;
}

// Every widget of the window, hidden pages of tabs too, that has a text for a
// screen reader, asked everything.
QStringList askEveryText(QWidget& window, int& texts)
{
    QStringList wrong;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
        if (!text)
            continue;
        ++texts;
        wrong << askEverything(*text,
            QStringLiteral("%1 %2 \"%3\"")
                .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(),
                    text->text(0, text->characterCount())));
    }
    return wrong;
}

// Runs `act`, and hands the modal dialog it opens to `handle`, then closes it.
void withModalDialog(const std::function<void()>& act, const std::function<void(QDialog&)>& handle)
{
    bool handled = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || handled)
            return;
        handled = true;
        handle(*dialog);
        dialog->reject();
    });
    timer.start();
    act();
    QVERIFY(handled);
}

// What Qt's own text interface of a line edit answers for the word at the end
// of "cards.pdf", asked in a child process that is given 3 s: "hangs", "right" or
// "wrong".
QString whatQtsOwnAnswers()
{
    const pid_t child = fork();
    if (child == 0) {
        QLineEdit field(QStringLiteral("cards.pdf"));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&field)->textInterface();
        int start = 0;
        int end = 0;
        const QString word = text->textAtOffset(9, QAccessible::WordBoundary, &start, &end);
        _exit(word == QStringLiteral("pdf") && start == 6 && end == 9 ? 0 : 1);
    }
    for (int waited = 0; waited < 300; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QStringLiteral("right")
                                                                 : QStringLiteral("wrong");
        usleep(10'000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return QStringLiteral("hangs");
}

} // namespace

class TestScreenReader : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();

    void ourFieldsAnswerWhereQtsOwnDoNot();
    void fieldPiecesAreWhereTheCaretStops_data();
    void fieldPiecesAreWhereTheCaretStops();
    void everyTextOfEveryWindowAnswersEveryQuery_data();
    void everyTextOfEveryWindowAnswersEveryQuery();
    void helpIsReadInWordsAChildKnows_data();
    void helpIsReadInWordsAChildKnows();
    void everyArrowKeyMovesTheHelpsCaret_data();
    void everyArrowKeyMovesTheHelpsCaret();
    void commandsAreNamedInKana();
    void aboutWindowSaysEachThingOnce();
    void menusAreReachedByKeys_data();
    void menusAreReachedByKeys();

private:
    QString m_qtsOwnAnswer;
};

void TestScreenReader::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Asked before any window of ours installs our own text interfaces.
    m_qtsOwnAnswer = whatQtsOwnAnswers();
}

// Qt 6.4 loops for ever on this query; ours answers it.
void TestScreenReader::ourFieldsAnswerWhereQtsOwnDoNot()
{
    if (m_qtsOwnAnswer == QLatin1String("right"))
        QSKIP("This Qt answers a word at a field's end itself: our own text interface is no longer needed.");
    qInfo("Qt's own text interface for a line edit: %s", qPrintable(m_qtsOwnAnswer));
    suujimikke::installTextQueries();
    QLineEdit field(QStringLiteral("cards.pdf"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&field)->textInterface();
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(9, QAccessible::WordBoundary, &start, &end), QStringLiteral("pdf"));
    QCOMPARE(start, 6);
    QCOMPARE(end, 9);
}

void TestScreenReader::fieldPiecesAreWhereTheCaretStops_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<int>("start");

    const QString path = QStringLiteral("/home/kyoko/cards.pdf");
    const int word = QAccessible::WordBoundary;
    QTest::addRow("word at the start") << path << word << 0 << 0 << "/" << 0;
    QTest::addRow("a folder's word") << path << word << 0 << 3 << "home/" << 1;
    QTest::addRow("word at the end") << path << word << 0 << 21 << "pdf" << 18;
    QTest::addRow("word before the end") << path << word << -1 << 21 << "cards." << 12;
    QTest::addRow("no word before the start") << path << word << -1 << 0 << "" << 0;
    QTest::addRow("no word after the end") << path << word << 1 << 21 << "" << 21;
    QTest::addRow("word after the first") << path << word << 1 << 0 << "home/" << 1;
    QTest::addRow("no character at the end") << path << int(QAccessible::CharBoundary) << 0 << 21 << "" << 21;
    QTest::addRow("last character") << path << int(QAccessible::CharBoundary) << -1 << 21 << "f" << 20;
    QTest::addRow("the line is the field") << path << int(QAccessible::LineBoundary) << 0 << 21 << path << 0;
    QTest::addRow("a sentence at the end")
        << path << int(QAccessible::SentenceBoundary) << 0 << 21 << path << 0;
    QTest::addRow("a paper's name") << QStringLiteral("A4 (210 x 297 mm)") << word << 0 << 1 << "A4 (" << 0;
    QTest::addRow("no word in an empty field") << QString() << word << 0 << 0 << "" << 0;
}

// A field's words are where Ctrl and an arrow key stop the caret, each with what
// follows it up to the next, so a screen reader says what the caret passed.
void TestScreenReader::fieldPiecesAreWhereTheCaretStops()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(int, step);
    QFETCH(int, offset);
    QFETCH(QString, piece);
    QFETCH(int, start);

    QLineEdit field(text);
    QSpinBox copies;
    copies.setRange(1, 999);
    copies.setValue(12);
    for (QWidget* widget : { static_cast<QWidget*>(&field), static_cast<QWidget*>(&copies) }) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible->textInterface());
        QVERIFY(accessible->editableTextInterface());
    }
    QAccessibleTextInterface* fieldText = QAccessible::queryAccessibleInterface(&field)->textInterface();
    int from = -3;
    int to = -3;
    const auto boundary = QAccessible::TextBoundaryType(kind);
    const QString said = step < 0 ? fieldText->textBeforeOffset(offset, boundary, &from, &to)
        : step == 0               ? fieldText->textAtOffset(offset, boundary, &from, &to)
                                  : fieldText->textAfterOffset(offset, boundary, &from, &to);
    QCOMPARE(said, piece);
    QCOMPARE(from, start);
    QCOMPARE(to, start + int(piece.size()));

    // A spin box is its field: its number is one word, and it keeps its value.
    QAccessibleInterface* spinBox = QAccessible::queryAccessibleInterface(&copies);
    QCOMPARE(spinBox->role(), QAccessible::SpinBox);
    QCOMPARE(spinBox->valueInterface()->currentValue().toInt(), 12);
    QCOMPARE(spinBox->textInterface()->textAtOffset(2, QAccessible::WordBoundary, &from, &to),
        QStringLiteral("12"));
}

void TestScreenReader::everyTextOfEveryWindowAnswersEveryQuery_data()
{
    QTest::addColumn<QString>("window");
    for (const char* window : { "main window", "about window", "help window", "help window's secret",
             "print dialog", "message box" })
        QTest::addRow("%s", window) << window;
}

// Every window the program shows: each text in it, a field of Qt's print dialog on
// any of its pages as much as the help text, answers every query at once.
void TestScreenReader::everyTextOfEveryWindowAnswersEveryQuery()
{
    QFETCH(QString, window);
    QStringList wrong;
    int texts = 0;
    if (window == QLatin1String("main window")) {
        wrong = askEveryText(*m_window, texts);
    } else if (window == QLatin1String("about window")) {
        suujimikke::AboutWindow* about = m_user->openAbout();
        QVERIFY(about);
        wrong = askEveryText(*about, texts);
    } else if (window.startsWith(QLatin1String("help window"))) {
        QTest::keyClick(m_window.get(), Qt::Key_F1);
        HelpWindow* help = m_window->helpWindow();
        QVERIFY(help);
        help->showSecret(window.endsWith(QLatin1String("secret")));
        wrong = askEveryText(*help, texts);
        QCOMPARE(texts, 1);
    } else if (window == QLatin1String("print dialog")) {
        withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
            [&](QDialog& dialog) { wrong = askEveryText(dialog, texts); });
        // The file's name, the pages and the copies, at least.
        QVERIFY2(texts >= 3, qPrintable(QString::number(texts)));
    } else {
        suujimikke::QtDesktop desktop;
        withModalDialog([&] { desktop.reportFailure(m_window.get(), QStringLiteral("えが ひらけないよ。")); },
            [&](QDialog& dialog) { wrong = askEveryText(dialog, texts); });
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 8).join(QLatin1Char('\n'))));
}

void TestScreenReader::helpIsReadInWordsAChildKnows_data()
{
    QTest::addColumn<bool>("secret");
    QTest::addColumn<QStringList>("heard");
    QTest::addColumn<QStringList>("notHeard");
    QTest::addRow("the rules") << false
                               << QStringList { "「いち」「に」「さん」「よん」「ご」を おして",
                                      "「もどる」、「たんさく」、「しゅうりょう」", "タブ キーを",
                                      "エフワン キーで", "エスケープ キーで", "「たんさく」で スペースキー",
                                      "あるよ：に、さん、よん、ご" }
                               << QStringList { "（", "Tab", "Esc", "F1", "探索", "戻る", "壱", "\u2060" };
    QTest::addRow("the secret") << true
                                << QStringList { "1 たす 4 たす 8 で 13", "\nカード 五 四 参 弐 壱\n" }
                                << QStringList { " + ", "\u2060" };
}

// The text a screen reader reads from the help gives a kanji that has its reading
// by the reading alone, there and wherever it comes again, and keys and signs as
// words; the screen shows them as they are.
void TestScreenReader::helpIsReadInWordsAChildKnows()
{
    QFETCH(bool, secret);
    QFETCH(QStringList, heard);
    QFETCH(QStringList, notHeard);
    m_user->answer(1, 'P');
    m_user->click(QStringLiteral("Tansaku"));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    if (secret) {
        for (int card = 2; card <= 5; ++card)
            m_user->answer(card, card == 3 || card == 4 ? 'P' : 'A');
        m_user->click(QStringLiteral("Tansaku"));
        help->showSecret(true);
    }
    auto* shown = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(shown)->textInterface();
    const QString read = text->text(0, text->characterCount());
    for (const QString& words : heard)
        QVERIFY2(read.contains(words), qPrintable(words + QStringLiteral(" in ") + read));
    for (const QString& words : notHeard)
        QVERIFY2(!read.contains(words), qPrintable(words + QStringLiteral(" in ") + read));
    if (!secret)
        QVERIFY(shown->toPlainText().remove(QChar(0x2060)).contains(QStringLiteral("「戻る（もどる）」")));

    // Each place in the text read is one on the screen: selecting a reading
    // selects it where the screen shows it, in its brackets.
    const int at = int(read.indexOf(secret ? QStringLiteral("たす 4") : QStringLiteral("もどる")));
    const int length = secret ? 4 : 3;
    text->setSelection(0, at, at + length);
    QCOMPARE(shown->textCursor().selectedText().remove(QChar(0x2060)),
        secret ? QStringLiteral("+ 4") : QStringLiteral("もどる"));
    QCOMPARE(text->cursorPosition(), at + length);
}

void TestScreenReader::everyArrowKeyMovesTheHelpsCaret_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("right") << int(Qt::Key_Right);
    QTest::addRow("left") << int(Qt::Key_Left);
}

// A word is kept on one line by joiners between its letters, and a kanji is read
// by its reading: the caret on the screen steps over both, and each press moves
// the caret a screen reader is told of, the way the key goes; a key's name said
// as a longer word ("Esc" as エスケープ) is passed at once.
void TestScreenReader::everyArrowKeyMovesTheHelpsCaret()
{
    QFETCH(int, key);
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(QTest::qWaitForWindowActive(help));
    auto* shown = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    shown->setFocus();
    QCOMPARE(shown->cursorWidth(), 0);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(shown)->textInterface();
    const int length = text->characterCount();
    if (key == Qt::Key_Left)
        text->setCursorPosition(length);
    int caret = text->cursorPosition();
    for (int press = 0; press < length; ++press) {
        QTest::keyClick(shown, Qt::Key(key));
        const int moved = text->cursorPosition();
        const int step = moved - caret;
        QVERIFY2(key == Qt::Key_Right ? step >= 1 && step <= 3 : step <= -1 && step >= -3,
            qPrintable(QStringLiteral("press %1: from %2 to %3 of %4, at \"%5\"")
                    .arg(press)
                    .arg(caret)
                    .arg(moved)
                    .arg(length)
                    .arg(text->text(std::max(0, caret - 5), caret + 5))));
        caret = moved;
        if (caret == 0 || caret == length)
            break;
    }
}

// A speech synthesiser says "a Chinese letter" for a kanji: the captions stay as
// the window shows them, the names are kana.
void TestScreenReader::commandsAreNamedInKana()
{
    for (const auto& [name, caption, spoken] : { std::tuple { "Tansaku", "探索", "たんさく" },
             std::tuple { "Command1", "戻る", "もどる" }, std::tuple { "Command3", "終了", "おわり" } }) {
        QPushButton* button = m_user->button(QLatin1String(name));
        QCOMPARE(button->text(), QString::fromUtf8(caption));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(spoken));
    }
}

// The about window's words are each said once, where they stand: neither a picture
// box nor the panel holds the keyboard and says them all again.
void TestScreenReader::aboutWindowSaysEachThingOnce()
{
    suujimikke::AboutWindow* about = m_user->openAbout();
    QVERIFY(about);
    QStringList said;
    for (QWidget* widget : about->findChildren<QWidget*>()) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (accessible && widget->isVisibleTo(about))
            said << accessible->text(QAccessible::Name) << accessible->text(QAccessible::Description);
    }
    const QString all = said.join(QLatin1Char('|'));
    for (const char* words :
        { "バージョン 1.03", "コピーライト", "ホームページ: https://", "すうじみっけの マーク" })
        QVERIFY2(all.count(QString::fromUtf8(words)) == 1,
            qPrintable(QString::fromUtf8(words) + QLatin1Char(' ') + all));
}

void TestScreenReader::menusAreReachedByKeys_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addRow("F10") << QKeyCombination(Qt::Key_F10);
    QTest::addRow("Shift+F10") << QKeyCombination(Qt::ShiftModifier, Qt::Key_F10);
    QTest::addRow("Menu key") << QKeyCombination(Qt::Key_Menu);
}

// F10 takes the keyboard to the menu bar, as on GNOME and KDE, and Enter there
// opens the about window; Shift+F10 and the Menu key open the context menu with
// the keyboard on its first item. Esc goes back to where the keyboard was.
void TestScreenReader::menusAreReachedByKeys()
{
    QFETCH(QKeyCombination, key);
    QPushButton* search = m_user->button(QStringLiteral("Tansaku"));
    search->setFocus();
    if (key.key() == Qt::Key_Menu) {
        // What X11's platform makes of the Menu key: a context menu event by the
        // keyboard to the control that has it.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(search, &menuKey);
    } else {
        QTest::keyClick(m_window->windowHandle(), key.key(), key.keyboardModifiers());
    }
    if (key.key() == Qt::Key_F10 && key.keyboardModifiers() == Qt::NoModifier) {
        QMenuBar* bar = m_window->menuBar();
        QTRY_VERIFY(bar->hasFocus());
        QCOMPARE(bar->activeAction(), m_window->findChild<QAction*>(QStringLiteral("Info(0)")));
        QTest::keyClick(bar, Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QTest::keyClick(search, Qt::Key_F10);
        QTRY_VERIFY(bar->hasFocus());
        QTest::keyClick(bar, Qt::Key_Return);
        QTRY_VERIFY(m_window->aboutWindow());
        return;
    }
    auto* menu = m_window->findChild<QMenu*>(QStringLiteral("Form1_contextMenu"));
    QTRY_VERIFY(menu && menu->isVisible());
    QCOMPARE(menu->activeAction(), menu->actions().constFirst());
    QVERIFY(!menu->accessibleName().isEmpty());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), search);
}

QTEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
