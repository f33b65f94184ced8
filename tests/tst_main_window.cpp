/*
 * Checks the main window as a user meets it: its starting state, layout, captions, tips, focus
 * order, window states, look, keyboard play and screen-reader text, and the search and reset over
 * five cards of answers. It also checks how the window reports and survives damaged, missing or
 * blocked picture files. Each slot works on the fixture's m_window, acts through its driver
 * m_user, and reads what the fake desktop m_desktop recorded (beeps, failures, announcements).
 * Expected pictures come from m_data, and each _data slot feeds its rows to the slot of the same
 * name. Answers are one letter per card: 'P' presses the card's first button, 'A' its second, and
 * any other letter leaves both released.
 */
#include "main_window_fixture.h"

#include "about_window/about_window.h"
#include "main_window/main_window.h"
#include "pictures/built_in_pictures.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using suujimikke::MainWindow;

namespace {

// Brings every image to one format before comparison, so a pixmap and an image loaded from a file
// compare by their pixels and not by how they are stored.
QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// The picture a label box is showing now, in the format comparable() gives, ready to compare with
// an expected picture.
QImage shownIn(const QLabel* box)
{
    return comparable(box->pixmap().toImage());
}

// A GIF of one 1 x 1 frame at (left, top) on a logical screen of the given size.
QByteArray gifWithOneFrame(int screenWidth, int screenHeight, int left, int top)
{
    // Six signature bytes come first, so the two screen-size words sit at bytes 6 to 9; the "huge"
    // damage in unreadablePictureIsReportedAndSurvived overwrites exactly those bytes.
    QByteArray gif("GIF89a");
    // Writes a 16-bit value low byte first. For example, 511 becomes 0xFF then 0x01. Bits above
    // the sixteenth are lost.
    const auto word = [&gif](int value) { gif.append(char(value & 0xFF)).append(char(value >> 8)); };
    word(screenWidth);
    word(screenHeight);
    // The explicit length of 9 is needed because the literal holds zero bytes, which would end it
    // early if it were read as a C string.
    gif.append("\x80\x00\x00"
               "\x00\x00\x00\xFF\xFF\xFF",
        9); // a two-colour table
    // The ',' opens the frame's own descriptor: its left, top, width and height follow as words.
    gif.append(',');
    word(left);
    word(top);
    word(1);
    word(1);
    gif.append('\0');
    gif.append("\x02\x02\x44\x01\x00", 5); // the frame's one pixel
    // The ';' ends the GIF data stream.
    gif.append(';');
    return gif;
}

// The user nobody, as whom root runs what must not bypass file permissions.
constexpr uid_t kNobody = 65534;

// Runs as another user, by the effective user id, for as long as it lives.
class EffectiveUser
{
public:
    // Remembers the effective user in force before switching, so the destructor can go back to it.
    // If the switch fails, qFatal ends the whole test run rather than letting later checks run as
    // the wrong user.
    explicit EffectiveUser(uid_t user) : m_previous(::geteuid())
    {
        if (::seteuid(user) != 0)
            qFatal("cannot run as user %u", unsigned(user));
    }
    // Switches back when the object dies, so permission checks made while it lives are made as the
    // other user and later ones as before.
    ~EffectiveUser()
    {
        if (::seteuid(m_previous) != 0)
            qFatal("cannot return to user %u", unsigned(m_previous));
    }
    // Copying is deleted: a copy would switch back a second time when it died, at a moment the
    // code did not choose.
    EffectiveUser(const EffectiveUser&) = delete;
    EffectiveUser& operator=(const EffectiveUser&) = delete;

private:
    uid_t m_previous;
};

} // namespace

// Each slot checks one behaviour of the window the fixture opens. Counters such as
// m_desktop->beeps are read as though they start at zero in every slot.
class TestMainWindow : public MainWindowFixture
{
    Q_OBJECT

private slots:

    void opensInItsStartingState();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void answerButtonsStandAlikeOnEveryPage();
    void captionsAndToolTips_data();
    void captionsAndToolTips();
    void toolTipOfTheTabControlShowsThroughOnlyWhereNothingCovers();
    void focusFollowsTheOrderWeGive();
    void cardsShowTheirNumbers_data();
    void cardsShowTheirNumbers();

    void search_data();
    void search();
    void resetReleasesEverythingAndShowsStartingPicture();
    void absentReleasesPresentOnTheSameCardOnly();
    void pressedButtonStaysPressed();
    void answersSurviveTabChanges();
    void changedAnswerWaitsForNextSearch();
    void exitEndsTheProgram();
    void canBeMinimisedButNeitherMaximisedNorResized();
    void neverFillsTheScreen_data();
    void neverFillsTheScreen();

    void keepsItsLookWhileDisabled();
    void buttonFacesAreFlatLightOrange_data();
    void buttonFacesAreFlatLightOrange();
    void captionsAreDrawnInTheBuiltInBrushFace();
    void everyFocusStopShowsTheFocusMark();
    void enterPressesTheFocusedButtonOnly_data();
    void enterPressesTheFocusedButtonOnly();
    void playsTheWholeTrickByKeyboard();
    void screenReaderNamesWhatIsShown();
    void answerPairsAreRadioButtons();
    void screenReaderHearsEachOutcome_data();
    void screenReaderHearsEachOutcome();

    void unreadablePictureIsReportedAndSurvived_data();
    void unreadablePictureIsReportedAndSurvived();
    void startsWithoutDataDirectory();

private:
    // A shorthand that looks up a push button by object name through the driver.
    QPushButton* button(const QString& name) const { return m_user->button(name); }
};

void TestMainWindow::opensInItsStartingState()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("すうじみっけ"));
    QCOMPARE(control<QTabBar>(QStringLiteral("SSTab2_tabs"))->currentIndex(), 0);
    QVERIFY(control(QStringLiteral("Picture13(0)"))->isVisible());
    QVERIFY(control(QStringLiteral("Frame2"))->isVisible());
    // Only the first card's page is visible at the start; pages 1 to 4 stay hidden until their tab
    // is chosen.
    for (int tab = 1; tab < 5; ++tab)
        QVERIFY(!control(QStringLiteral("Picture13(%1)").arg(tab))->isVisible());
    // No card is answered at start: neither button of any pair is pressed.
    for (int card = 1; card <= 5; ++card) {
        QVERIFY(!button(QStringLiteral("Card%1_1").arg(card))->isChecked());
        QVERIFY(!button(QStringLiteral("Card%1_2").arg(card))->isChecked());
    }
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))),
        comparable(suujimikke::pictures::startingPicture().toImage()));
    // QTRY_VERIFY polls, so an icon set after the window is shown still passes.
    QTRY_VERIFY(!m_window->windowIcon().isNull());
    QCOMPARE(comparable(m_window->windowIcon().pixmap(32).toImage()),
        comparable(QImage(QStringLiteral(":/pictures/window-icon.ico"))));
    // The fixed 664 x 577 central area, with equal minimum and maximum sizes, makes the window
    // unresizable.
    QCOMPARE(m_window->centralWidget()->size(), QSize(664, 577));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Pixel places inside each control's parent, worked out by hand from the twips of
// the layout.
void TestMainWindow::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");

    // Each place is compared in its parent's coordinates, so a control moved to another parent
    // with the same numbers would still fail.
    QTest::addRow("SSTab2") << "SSTab2" << QRect(0, 0, 475, 577);
    // Children of a sunken picture box sit inside its two-pixel border.
    QTest::addRow("Picture13(0)") << "Picture13(0)" << QRect(10, 8, 455, 454);
    QTest::addRow("Frame7(0)") << "Frame7(0)" << QRect(10, 10, 433, 433);
    QTest::addRow("Frame7(4)") << "Frame7(4)" << QRect(10, 10, 433, 433);
    QTest::addRow("first cell") << "Picture14(0)" << QRect(8, 8, 105, 105);
    // Cells are 105 pixels wide but step only 104, so each one shares its edge column with the
    // next. Column x values run 8, 112, 216 and 320, where 320 = 8 + 3 × 104.
    QTest::addRow("second cell overlaps") << "Picture7" << QRect(112, 8, 105, 105);
    QTest::addRow("last cell of card 1") << "Picture1" << QRect(320, 320, 105, 105);
    QTest::addRow("card 4 row 3 column 2") << "Picture69" << QRect(112, 216, 105, 105);
    QTest::addRow("last cell of card 5") << "Picture99" << QRect(320, 320, 105, 105);
    QTest::addRow("Frame2") << "Frame2" << QRect(80, 472, 345, 41);
    QTest::addRow("Frame3") << "Frame3" << QRect(72, 464, 329, 49);
    QTest::addRow("Frame5") << "Frame5" << QRect(112, 464, 265, 49);
    QTest::addRow("Frame8") << "Frame8" << QRect(88, 464, 289, 49);
    QTest::addRow("Frame9") << "Frame9" << QRect(112, 464, 265, 41);
    QTest::addRow("Frame1") << "Frame1" << QRect(496, 24, 145, 145);
    QTest::addRow("Picture100") << "Picture100" << QRect(8, 8, 129, 129);
    QTest::addRow("Command3") << "Command3" << QRect(528, 392, 89, 33);
    QTest::addRow("Command1") << "Command1" << QRect(528, 456, 89, 33);
    QTest::addRow("Tansaku") << "Tansaku" << QRect(528, 520, 89, 33);
    // The two lines are one pixel high each, stacked at y 0 and 1 across the 671-pixel width.
    QTest::addRow("Line1") << "Line1" << QRect(0, 0, 671, 1);
    QTest::addRow("Line2") << "Line2" << QRect(0, 1, 671, 1);
}

void TestMainWindow::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QCOMPARE(control(name)->geometry(), place);
}

void TestMainWindow::answerButtonsStandAlikeOnEveryPage()
{
    QWidget* tabControl = control(QStringLiteral("SSTab2"));
    for (int card = 1; card <= 5; ++card) {
        const QWidget* present = button(QStringLiteral("Card%1_1").arg(card));
        const QWidget* absent = button(QStringLiteral("Card%1_2").arg(card));
        // Every card's pair maps to the same spot in the tab control, so the buttons do not jump
        // when the page changes.
        QCOMPARE(present->mapTo(tabControl, QPoint()), QPoint(128, 472));
        QCOMPARE(absent->mapTo(tabControl, QPoint()), QPoint(248, 472));
        QCOMPARE(present->size(), QSize(89, 33));
    }
}

void TestMainWindow::captionsAndToolTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");

    QTest::addRow("Command3") << "Command3"
                              << "終了"
                              << "ソフトを終了する。";
    QTest::addRow("Command1") << "Command1"
                              << "戻る"
                              << "初期の状態にリセットする。";
    QTest::addRow("Tansaku") << "Tansaku"
                             << "探索"
                             << "該当番号を探索し、上部に表示する。";
    for (int card = 1; card <= 5; ++card) {
        QTest::addRow("Card%d_1", card) << QStringLiteral("Card%1_1").arg(card) << "ある"
                                        << "該当番号が有れば押す。";
        QTest::addRow("Card%d_2", card) << QStringLiteral("Card%1_2").arg(card) << "ない"
                                        << "該当番号が無ければ押す。";
    }
}

void TestMainWindow::captionsAndToolTips()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QCOMPARE(button(name)->text(), caption);
    QCOMPARE(button(name)->toolTip(), toolTip);
    // No button carries a keyboard shortcut; keyboard use goes through focus alone, as the focus
    // slots below check.
    QVERIFY(button(name)->shortcut().isEmpty());
}

void TestMainWindow::toolTipOfTheTabControlShowsThroughOnlyWhereNothingCovers()
{
    // Sends a tool-tip help event to the named widget of the active window and reads what QToolTip
    // shows afterwards. An empty string means no tip appeared.
    const auto tipAt = [](const QString& name, QPoint at) {
        QWidget* widget = QApplication::activeWindow()->findChild<QWidget*>(name);
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The silent controls first, while no tip is showing yet.
    for (const char* silent : { "Picture13(0)", "Frame7(0)", "Picture14(0)", "Picture1", "Frame2", "Frame1" })
        QCOMPARE(tipAt(QString::fromLatin1(silent), QPoint(1, 1)), QString());
    const QString tabTip = QStringLiteral("壱～五のカードに含まれている該当番号を確認する。");
    // The tab row and an uncovered point on page 0 both give the tab control's tip; on the result
    // box, its own tip wins.
    QCOMPARE(tipAt(QStringLiteral("SSTab2_tabs"), QPoint(10, 10)), tabTip);
    QCOMPARE(tipAt(QStringLiteral("SSTab2_page0"), QPoint(2, 500)), tabTip);
    QCOMPARE(tipAt(QStringLiteral("Picture100"), QPoint(5, 5)), QStringLiteral("該当番号が表示される。"));
    // Hides the tip so a visible tip left from this slot cannot be read by a later tipAt check.
    QToolTip::hideText();
}

// Tab walks the tab row, the three commands and the answer pair of the shown card;
// within a pair the arrow keys move, as among option buttons.
void TestMainWindow::focusFollowsTheOrderWeGive()
{
    QWidget* tabs = control(QStringLiteral("SSTab2_tabs"));
    tabs->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tabs);
    QStringList visited;
    // Six Tabs go once round the five-stop cycle (three commands, the shown card's pair, the tab
    // row) and one stop further, back to Command1.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(
        visited, (QStringList { "Command1", "Tansaku", "Command3", "Card1_1", "SSTab2_tabs", "Command1" }));
    // From Command1, two Shift+Tabs go back past the tab row to Card1_1, proving the reverse order
    // too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Card1_1"));
    // The arrow key moves within the answer pair, as among option buttons, and Space then presses
    // the focused ない button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Card1_2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(button(QStringLiteral("Card1_2"))->isChecked());
}

void TestMainWindow::cardsShowTheirNumbers_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QList<int>>("numbers"); // row by row, left to right

    // Card k (from 0) lists every number from 1 to 31 whose bit k is set. For example, 壱 holds the
    // odd numbers and 弐 holds 2, 3, 6, 7 and so on.
    QTest::addRow("壱") << 0 << QList<int> { 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31 };
    QTest::addRow("弐") << 1 << QList<int> { 2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27, 30, 31 };
    QTest::addRow("参") << 2 << QList<int> { 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31 };
    QTest::addRow("四") << 3 << QList<int> { 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31 };
    QTest::addRow("五") << 4 << QList<int> { 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31 };
}

// Each card shows, once its tab is open, the picture of each of its numbers in its
// grid, the same picture for a number on every card; the cells are found by their
// names, row by row.
void TestMainWindow::cardsShowTheirNumbers()
{
    QFETCH(int, tab);
    QFETCH(QList<int>, numbers);
    // The cell names follow no single numeric order, so each card's sixteen names are listed row
    // by row to line up with the numbers of the data rows.
    static const QStringList cells[5] = {
        { "Picture14(0)", "Picture7", "Picture8", "Picture15", "Picture16", "Picture17", "Picture18",
            "Picture19", "Picture20", "Picture21", "Picture22", "Picture27", "Picture24", "Picture25",
            "Picture26", "Picture1" },
        { "Picture14(1)", "Picture29", "Picture30", "Picture31", "Picture32", "Picture33", "Picture34",
            "Picture36", "Picture38", "Picture39", "Picture40", "Picture41", "Picture42", "Picture43",
            "Picture44", "Picture47" },
        { "Picture14(2)", "Picture48", "Picture49", "Picture50", "Picture51", "Picture52", "Picture53",
            "Picture54", "Picture55", "Picture56", "Picture57", "Picture58", "Picture59", "Picture60",
            "Picture61", "Picture62" },
        { "Picture73", "Picture74", "Picture71", "Picture66", "Picture75", "Picture76", "Picture68",
            "Picture70", "Picture77", "Picture69", "Picture72", "Picture67", "Picture95", "Picture65",
            "Picture64", "Picture63" },
        { "Picture90", "Picture91", "Picture92", "Picture96", "Picture89", "Picture86", "Picture87",
            "Picture88", "Picture81", "Picture82", "Picture83", "Picture84", "Picture79", "Picture85",
            "Picture97", "Picture99" },
    };
    m_user->showTab(tab);
    QWidget* grid = control(QStringLiteral("Frame7(%1)").arg(tab));
    // Exactly 16 labels per grid: a stray or missing cell fails here before any picture is
    // compared.
    QCOMPARE(grid->findChildren<QLabel*>().size(), 16);
    for (int i = 0; i < 16; ++i) {
        auto* cell = control<QLabel>(cells[tab][i]);
        QCOMPARE(cell->parentWidget(), grid);
        QVERIFY(cell->isVisible());
        // Number pictures come from the built-in set, not from the data folder, so the same number
        // looks alike on every card.
        const QImage expected = comparable(suujimikke::pictures::numberPicture(numbers[i]).toImage());
        QVERIFY(!expected.isNull());
        QVERIFY2(shownIn(cell) == expected, qPrintable(cells[tab][i]));
    }
}

void TestMainWindow::search_data()
{
    QTest::addColumn<QString>("answers"); // cards 1 to 5
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("beeps");

    // Any unanswered card makes the search show picture 101 with one beep. All ない does the same,
    // since no number in 1 to 31 has no bit set.
    QTest::addRow("right after start") << "UUUUU" << 101 << 1;
    QTest::addRow("card 5 unanswered") << "PPPPU" << 101 << 1;
    QTest::addRow("card 1 unanswered") << "UPPPP" << 101 << 1;
    QTest::addRow("all ない") << "AAAAA" << 101 << 1;
    QTest::addRow("card 3 only") << "AAPAA" << 4 << 0;
    // The number found is the sum of the card bits answered ある: cards 1, 2 and 5 give 1 + 2 + 16 =
    // 19.
    QTest::addRow("cards 1, 2 and 5") << "PPAAP" << 19 << 0;
    QTest::addRow("all ある") << "PPPPP" << 31 << 0;
    QTest::addRow("card 1 only") << "PAAAA" << 1 << 0;
}

void TestMainWindow::search()
{
    QFETCH(QString, answers);
    QFETCH(int, shown);
    QFETCH(int, beeps);

    for (int card = 1; card <= 5; ++card)
        m_user->answer(card, answers[card - 1]);
    // The current tab is recorded before the search, so the check below can show the search left
    // it alone.
    const int tab = control<QTabBar>(QStringLiteral("SSTab2_tabs"))->currentIndex();
    m_user->click(QStringLiteral("Tansaku"));

    QCOMPARE(m_desktop->beeps, beeps);
    // The result box must show the data folder's picture for the number found, not a built-in one.
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(shown));
    QVERIFY(m_desktop->failures.isEmpty());
    // The search changes neither the answers nor the tab.
    QCOMPARE(control<QTabBar>(QStringLiteral("SSTab2_tabs"))->currentIndex(), tab);
    for (int card = 1; card <= 5; ++card) {
        QCOMPARE(button(QStringLiteral("Card%1_1").arg(card))->isChecked(), answers[card - 1] == 'P');
        QCOMPARE(button(QStringLiteral("Card%1_2").arg(card))->isChecked(), answers[card - 1] == 'A');
    }

    // Searching again loads the same picture again, with its beep again.
    m_user->click(QStringLiteral("Tansaku"));
    // Each search beeps again, so the count doubles: a 1-beep row reaches 2 and a silent row stays
    // at 0.
    QCOMPARE(m_desktop->beeps, 2 * beeps);
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(shown));
}

void TestMainWindow::resetReleasesEverythingAndShowsStartingPicture()
{
    // Cards 3 and 4 answered ない, the rest ある, give 1 + 2 + 16 = 19.
    for (int card = 1; card <= 5; ++card)
        m_user->answer(card, card == 3 || card == 4 ? 'A' : 'P');
    m_user->click(QStringLiteral("Tansaku"));
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(19));

    // Reset makes no beep, leaves the fifth card's tab open (index 4), shows picture 100 and
    // releases every answer button.
    m_user->click(QStringLiteral("Command1"));
    QCOMPARE(m_desktop->beeps, 0);
    QCOMPARE(control<QTabBar>(QStringLiteral("SSTab2_tabs"))->currentIndex(), 4);
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(100));
    // The pattern "^Card" catches every answer button of all five cards.
    for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>(QRegularExpression("^Card")))
        QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));

    // Every card is unanswered again.
    m_user->click(QStringLiteral("Tansaku"));
    // After the reset every card counts as unanswered, so the search beeps once and shows picture
    // 101.
    QCOMPARE(m_desktop->beeps, 1);
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(101));
}

void TestMainWindow::absentReleasesPresentOnTheSameCardOnly()
{
    for (int card = 1; card <= 5; ++card)
        m_user->answer(card, 'P');
    // Answering ない on card 1 releases only card 1's ある; the other cards keep theirs, as the loop
    // below checks.
    m_user->answer(1, 'A');
    QVERIFY(!button(QStringLiteral("Card1_1"))->isChecked());
    QVERIFY(button(QStringLiteral("Card1_2"))->isChecked());
    for (int card = 2; card <= 5; ++card) {
        QVERIFY(button(QStringLiteral("Card%1_1").arg(card))->isChecked());
        QVERIFY(!button(QStringLiteral("Card%1_2").arg(card))->isChecked());
    }
}

void TestMainWindow::pressedButtonStaysPressed()
{
    // Clicking a pressed answer button again leaves it pressed. Card 2's pair lives on tab index
    // 1, so that tab is opened first.
    for (const char* name : { "Card2_1", "Card2_2" }) {
        m_user->showTab(1);
        m_user->click(QString::fromLatin1(name));
        m_user->click(QString::fromLatin1(name));
        QVERIFY(button(QString::fromLatin1(name))->isChecked());
    }
}

void TestMainWindow::answersSurviveTabChanges()
{
    m_user->answer(1, 'P');
    m_user->answer(2, 'A');
    m_user->showTab(4);
    m_user->showTab(0);
    QVERIFY(button(QStringLiteral("Card1_1"))->isChecked());
    QVERIFY(button(QStringLiteral("Card1_1"))->isVisible());
    m_user->showTab(1);
    QVERIFY(button(QStringLiteral("Card2_2"))->isChecked());
    // Card 1's pair belongs to page 0, so it is hidden while card 2's page is shown.
    QVERIFY(!button(QStringLiteral("Card1_1"))->isVisible());
}

void TestMainWindow::changedAnswerWaitsForNextSearch()
{
    for (int card = 1; card <= 5; ++card)
        m_user->answer(card, card == 3 ? 'P' : 'A');
    m_user->click(QStringLiteral("Tansaku"));
    // Only card 3 answered ある gives 4. Changing card 1 to ある leaves 4 on show until the next
    // search gives 4 + 1 = 5.
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(4));
    m_user->answer(1, 'P');
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(4));
    m_user->click(QStringLiteral("Tansaku"));
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(5));
}

void TestMainWindow::exitEndsTheProgram()
{
    // The program's event loop must end on the click alone, without any question.
    QTimer::singleShot(0, this, [this] { m_user->click(QStringLiteral("Command3")); });
    // The click is queued for time 0 so that it runs inside exec(). If the click does not end the
    // loop within 5 seconds, exit(1) ends it instead, and the comparison fails rather than the run
    // hanging.
    QTimer::singleShot(5000, this, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(m_desktop->failures.isEmpty());
}

// The window has a minimise box and no maximise box; a maximise request leaves it
// at its fixed size, and it comes back from the task bar as it was.
void TestMainWindow::canBeMinimisedButNeitherMaximisedNorResized()
{
    const QSize size = m_window->size();
    QVERIFY(m_window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->minimumSize(), size);
    QCOMPARE(m_window->maximumSize(), size);

    // A window manager's maximise request, or a double click on the title bar.
    m_window->setWindowState(Qt::WindowMaximized);
    // The maximised state is refused at once, and showMaximized fares the same, so the fixed size
    // holds.
    QVERIFY(!(m_window->windowState() & Qt::WindowMaximized));
    m_window->showMaximized();
    QVERIFY(!(m_window->windowState() & Qt::WindowMaximized));
    QCOMPARE(m_window->size(), size);

    // Minimising is allowed, and showNormal brings the window back at the same size.
    m_window->showMinimized();
    QVERIFY(m_window->windowState() & Qt::WindowMinimized);
    m_window->showNormal();
    QCOMPARE(m_window->size(), size);
}

// A window manager's full-screen request, alone or with others, leaves the fixed
// window as it is: its surface would otherwise stretch over the screen, grey.
void TestMainWindow::neverFillsTheScreen_data()
{
    QTest::addColumn<int>("requested");
    // Window states are stored as int in the test data and turned back into Qt::WindowStates when
    // the slot runs.
    QTest::addRow("full screen") << int(Qt::WindowFullScreen);
    QTest::addRow("maximised and full screen") << int(Qt::WindowMaximized | Qt::WindowFullScreen);
    QTest::addRow("minimised and full screen") << int(Qt::WindowMinimized | Qt::WindowFullScreen);
}

void TestMainWindow::neverFillsTheScreen()
{
    QFETCH(int, requested);
    const QSize size = m_window->size();
    const QPoint place = m_window->pos();
    m_window->setWindowState(Qt::WindowStates(requested));
    QVERIFY(!(m_window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)));
    // Only the minimised part of a request is honoured; full screen and maximised are dropped,
    // whatever else comes with them.
    QCOMPARE(bool(m_window->windowState() & Qt::WindowMinimized), bool(requested & Qt::WindowMinimized));
    m_window->showFullScreen();
    QVERIFY(!(m_window->windowState() & Qt::WindowFullScreen));
    m_window->showNormal();
    QCOMPARE(m_window->size(), size);
    QCOMPARE(m_window->pos(), place);
}

// While the about window is open the main window takes no input, yet nothing in it
// greys out: not the pictures, the buttons, the tabs or the menu.
void TestMainWindow::keepsItsLookWhileDisabled()
{
    m_user->answer(2, 'P');
    // A disabled window holds no focus, so the focus mark goes; everything else stays.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    // The grab with the window enabled and the grab with it disabled must match pixel for pixel.
    const QImage enabled = m_window->grab().toImage();
    m_window->setEnabled(false);
    const QImage disabled = m_window->grab().toImage();
    m_window->setEnabled(true);
    QCOMPARE(disabled, enabled);
}

void TestMainWindow::buttonFacesAreFlatLightOrange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("state");

    // Each command is grabbed released, held down, and under the about window's block.
    for (const char* name : { "Command3", "Command1", "Tansaku" }) {
        QTest::addRow("%s released", name) << name << "released";
        QTest::addRow("%s held down", name) << name << "pressed";
        QTest::addRow("%s while blocked", name) << name << "blocked";
    }
    for (int card = 1; card <= 5; ++card) {
        for (int side = 1; side <= 2; ++side) {
            const QString name = QStringLiteral("Card%1_%2").arg(card).arg(side);
            QTest::addRow("%s released", qPrintable(name)) << name << "released";
            QTest::addRow("%s pressed", qPrintable(name)) << name << "pressed";
            QTest::addRow("%s pressed while blocked", qPrintable(name)) << name << "blocked";
        }
    }
}

// Every button face is one flat light orange, 0x00C0E0FF, whatever its state and
// while the about window blocks the main window. A raised edge is light above and
// dark below; a pressed one the other way round.
void TestMainWindow::buttonFacesAreFlatLightOrange()
{
    QFETCH(QString, name);
    QFETCH(QString, state);
    const QColor face(0xFF, 0xE0, 0xC0);

    QPushButton* target = button(name);
    const bool answerButton = name.startsWith(QLatin1String("Card"));
    // In a name such as "Card3_2", mid(4, 1) gives "3", so tab 2 is opened to make the button
    // visible.
    if (answerButton)
        m_user->showTab(name.mid(4, 1).toInt() - 1);
    // Answer buttons are pressed by a click, since they stay pressed. Commands are only held down,
    // since a full click would run them. A blocked answer button is pressed first, so the check
    // sees a pressed face under the block.
    if (state == QLatin1String("pressed") || (answerButton && state == QLatin1String("blocked"))) {
        if (answerButton)
            m_user->click(name);
        else
            QTest::mousePress(target, Qt::LeftButton);
    }
    if (state == QLatin1String("blocked")) {
        // Triggering Info(0) opens the about window, which disables the main window, as the next
        // line demands.
        m_window->findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
        QVERIFY(!m_window->isEnabled());
    }
    // The grab is taken while the command is still held, before the release below.
    const QImage image = target->grab().toImage();
    if (state == QLatin1String("pressed") && !answerButton) // let go off the button: no command runs
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(-5, -5));
    if (state == QLatin1String("blocked"))
        m_window->aboutWindow()->close();
    // No beep confirms that no search ran while the buttons were pressed.
    QCOMPARE(m_desktop->beeps, 0);

    // The captions stand in the middle; strips along the left and right of the
    // face, clear of the edge and the focus mark, show the face alone.
    const int w = image.width();
    const int h = image.height();
    // Two strips five pixels wide, one near each side, are checked over rows 5 to h − 6. Each
    // channel may be off by 3 at most: red 0xFC passes (off 3), red 0xFB fails (off 4).
    for (int x : { 5, 6, 7, 8, 9, w - 10, w - 9, w - 8, w - 7, w - 6 }) {
        for (int y = 5; y < h - 5; ++y) {
            const QColor seen = image.pixelColor(x, y);
            const int off = std::max({ std::abs(seen.red() - face.red()),
                std::abs(seen.green() - face.green()), std::abs(seen.blue() - face.blue()) });
            QVERIFY2(off <= 3, qPrintable(QStringLiteral("%1 at %2,%3").arg(seen.name()).arg(x).arg(y)));
        }
    }
    const bool sunk
        = state == QLatin1String("pressed") || (answerButton && state == QLatin1String("blocked"));
    // The edge is judged at the middle of the top and bottom rows. A pressed face must be darker
    // on top by more than 64 grey levels, a released one darker below by the same margin.
    const int top = qGray(image.pixel(w / 2, 0));
    const int bottom = qGray(image.pixel(w / 2, h - 1));
    if (sunk)
        QVERIFY2(top + 64 < bottom, "a pressed button is sunk in");
    else
        QVERIFY2(top > bottom + 64, "a released button stands out");
}

// The captions are drawn in the brush face built into the program, which holds
// every character they use, and drawn heavier than the face's own weight.
void TestMainWindow::captionsAreDrawnInTheBuiltInBrushFace()
{
    // Draws the text centred in black on a white 200 x 80 image and counts the pixels darker than
    // grey 128, as a measure of how much ink the font lays down.
    const auto ink = [](const QFont& font, const QString& text) {
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
        painter.end();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        }
        return dark;
    };

    QList<QPair<QString, QFont>> captions;
    for (QPushButton* b : m_window->findChildren<QPushButton*>())
        captions << qMakePair(b->text(), b->font());
    auto* tabs = control<QTabBar>(QStringLiteral("SSTab2_tabs"));
    for (int tab = 0; tab < tabs->count(); ++tab)
        captions << qMakePair(tabs->tabText(tab), tabs->font());
    // 13 push buttons (three commands and ten answer buttons) plus the five tab captions.
    QCOMPARE(captions.size(), 13 + 5);
    for (const auto& [caption, font] : captions) {
        // QFontInfo reports the family actually matched, not the one asked for, so a silent
        // fallback to another face fails here.
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("SuujimikkeBrush"));
        const QFontMetrics metrics(font);
        // Every character must be in the face itself; the check fails on the first one that would
        // need another font.
        for (const uint character : caption.toUcs4())
            QVERIFY2(metrics.inFontUcs4(character), qPrintable(caption));
        QFont light = font;
        light.setWeight(QFont::Normal);
        // The caption must lay down more than 5/4 of the ink of the same face at normal weight.
        // With 320 dark pixels at normal weight, more than 400 are needed.
        QVERIFY2(ink(font, caption) > ink(light, caption) * 5 / 4, qPrintable(caption));
    }
}

// Tab through the window, and the arrow key within an answer pair: each control
// that takes the focus shows a dotted focus mark, dark on its light face, which
// goes when the focus moves on.
void TestMainWindow::everyFocusStopShowsTheFocusMark()
{
    auto* tabs = control<QTabBar>(QStringLiteral("SSTab2_tabs"));
    // The focus is given with the reason a Tab press would carry.
    tabs->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), tabs);

    QStringList visited;
    for (int stop = 0; stop < 6; ++stop) {
        QWidget* focused = QApplication::focusWidget();
        visited << focused->objectName();
        const QImage marked = focused->grab().toImage();
        // At stop 4 the focus is on Card1_1, and Right moves it to Card1_2 within the pair; every
        // other stop moves on by Tab.
        QTest::keyClick(focused, stop == 4 ? Qt::Key_Right : Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != focused);
        // The same widget is grabbed again once the focus has left it, so the pixels that changed
        // are the focus mark.
        const QImage plain = focused->grab().toImage();

        int darkOnLight = 0;
        int changed = 0;
        for (int y = 0; y < marked.height(); ++y) {
            for (int x = 0; x < marked.width(); ++x) {
                if (marked.pixel(x, y) == plain.pixel(x, y))
                    continue;
                ++changed;
                // A changed pixel counts as mark when it is dark (grey below 64) where the plain
                // face is light (grey above 160).
                if (qGray(marked.pixel(x, y)) < 64 && qGray(plain.pixel(x, y)) > 160)
                    ++darkOnLight;
            }
        }
        QVERIFY2(darkOnLight >= 40, qPrintable(focused->objectName()));
        // At least 40 such pixels, and at least nine tenths of all changes: 100 changed pixels
        // need 90 or more dark on light.
        QVERIFY2(darkOnLight * 10 >= changed * 9, qPrintable(focused->objectName()));
    }
    QCOMPARE(
        visited, (QStringList { "SSTab2_tabs", "Command1", "Tansaku", "Command3", "Card1_1", "Card1_2" }));
}

void TestMainWindow::enterPressesTheFocusedButtonOnly_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("pressed"); // answer buttons pressed afterwards

    // Card 1 is answered "ない" before each row.
    QTest::addRow("Enter on 探索") << "Tansaku" << int(Qt::Key_Return) << 1 << QStringList { "Card1_2" };
    QTest::addRow("keypad Enter on 探索")
        << "Tansaku" << int(Qt::Key_Enter) << 1 << QStringList { "Card1_2" };
    QTest::addRow("Space on 探索") << "Tansaku" << int(Qt::Key_Space) << 1 << QStringList { "Card1_2" };
    // Enter on 戻る runs the reset, which releases card 1's ない, so nothing remains pressed.
    QTest::addRow("Enter on 戻る") << "Command1" << int(Qt::Key_Return) << 0 << QStringList {};
    QTest::addRow("Enter on ある") << "Card1_1" << int(Qt::Key_Return) << 0 << QStringList { "Card1_1" };
    QTest::addRow("Enter on pressed ない")
        << "Card1_2" << int(Qt::Key_Return) << 0 << QStringList { "Card1_2" };
    // No default button: Enter where no button has the focus does nothing, and
    // Esc is nobody's.
    QTest::addRow("Enter on the tab row")
        << "SSTab2_tabs" << int(Qt::Key_Return) << 0 << QStringList { "Card1_2" };
    QTest::addRow("Esc on 探索") << "Tansaku" << int(Qt::Key_Escape) << 0 << QStringList { "Card1_2" };
    QTest::addRow("Esc on ある") << "Card1_1" << int(Qt::Key_Escape) << 0 << QStringList { "Card1_2" };
}

void TestMainWindow::enterPressesTheFocusedButtonOnly()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, beeps);
    QFETCH(QStringList, pressed);

    m_user->answer(1, 'A');
    QWidget* target = control(focus);
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // A keypad Enter arrives with the keypad modifier, so it is sent that way here.
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(target, Qt::Key(key), modifiers);

    QCOMPARE(m_desktop->beeps, beeps);
    QStringList nowPressed;
    for (QAbstractButton* b : m_window->findChildren<QAbstractButton*>(QRegularExpression("^Card"))) {
        if (b->isChecked())
            nowPressed << b->objectName();
    }
    QCOMPARE(nowPressed, pressed);
    // Neither Enter nor Esc may change the page, and the window must still be open afterwards.
    QCOMPARE(control<QTabBar>(QStringLiteral("SSTab2_tabs"))->currentIndex(), 0);
    QVERIFY(m_window->isVisible());
}

// Ctrl+Tab pages through the cards, Tab reaches each card's answer pair, Space and
// the arrow keys answer, and Tab reaches the search.
void TestMainWindow::playsTheWholeTrickByKeyboard()
{
    const auto focused = [] { return QApplication::focusWidget()->objectName(); };
    // Presses Tab up to 12 times until one of the given controls has the focus, and returns
    // whether it got there.
    const auto tabTo = [&](const QStringList& names) {
        for (int i = 0; i < 12 && !names.contains(focused()); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return names.contains(focused());
    };
    auto* tabs = control<QTabBar>(QStringLiteral("SSTab2_tabs"));
    tabs->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), tabs);

    const QString answers = QStringLiteral("PPAAP");
    for (int card = 1; card <= 5; ++card) {
        // Ctrl+Tab pages to the next card; the check below ties the page to the card being
        // answered.
        if (card > 1)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), card - 1);
        const QString present = QStringLiteral("Card%1_1").arg(card);
        const QString absent = QStringLiteral("Card%1_2").arg(card);
        QVERIFY(tabTo({ present, absent }));
        // For ない, if Tab landed on ある first, Right moves to ない before Space presses it.
        if (answers[card - 1] == QLatin1Char('A') && focused() == present)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    }
    // Ctrl+Shift+Tab pages back from card 5 to card 4. The answers stay, so the search still finds
    // 1 + 2 + 16 = 19.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(tabs->currentIndex(), 3);
    QVERIFY(tabTo({ QStringLiteral("Tansaku") }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    QCOMPARE(m_desktop->beeps, 0);
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))), m_data->picture(19));
}

void TestMainWindow::screenReaderNamesWhatIsShown()
{
    // Reads the accessible name a screen reader would speak, or an empty string if the control has
    // no accessible interface.
    const auto spoken = [this](const QString& name) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control(name));
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // Each cell names its number; the deck's rows as the window shows them.
    QCOMPARE(spoken(QStringLiteral("Picture14(0)")), QStringLiteral("1"));
    // The names agree with cardsShowTheirNumbers: Picture47 is card 2's last cell (31), Picture69
    // is card 4's tenth cell (25), and Picture90 is card 5's first cell (16).
    QCOMPARE(spoken(QStringLiteral("Picture47")), QStringLiteral("31"));
    QCOMPARE(spoken(QStringLiteral("Picture69")), QStringLiteral("25"));
    QCOMPARE(spoken(QStringLiteral("Picture90")), QStringLiteral("16"));
    // Named by the cards' readings, in kana: a child of eight reads every word.
    QCOMPARE(spoken(QStringLiteral("Card3_1")), QStringLiteral("さんの カードに ある"));
    QCOMPARE(spoken(QStringLiteral("Card3_2")), QStringLiteral("さんの カードに ない"));
    QVERIFY(
        spoken(QStringLiteral("Picture13(3)")).startsWith(QStringLiteral("よんの カード: 8、9、10、11、12")));
    QVERIFY(control<QTabBar>(QStringLiteral("SSTab2_tabs"))
            ->accessibleTabName(1)
            .startsWith(QStringLiteral("にの カード")));

    // Cards 3 and 4 answered ない give 19. After the reset, nothing is answered, so the next search
    // speaks the not-found sentence.
    for (int card = 1; card <= 5; ++card)
        m_user->answer(card, card == 3 || card == 4 ? 'A' : 'P');
    m_user->click(QStringLiteral("Tansaku"));
    QCOMPARE(spoken(QStringLiteral("Picture100")), QStringLiteral("みつけた かずは 19 だよ。"));
    m_user->click(QStringLiteral("Command1"));
    m_user->click(QStringLiteral("Tansaku"));
    QCOMPARE(
        spoken(QStringLiteral("Picture100")), QStringLiteral("みつからなかったよ。こたえを みなおしてね。"));
}

// Each card's pair is two radio buttons to a screen reader, checked or not, while
// they stay the push buttons the window draws and the keyboard presses.
void TestMainWindow::answerPairsAreRadioButtons()
{
    for (int card = 1; card <= 5; ++card) {
        QAccessibleInterface* present
            = QAccessible::queryAccessibleInterface(control(QStringLiteral("Card%1_1").arg(card)));
        QAccessibleInterface* absent
            = QAccessible::queryAccessibleInterface(control(QStringLiteral("Card%1_2").arg(card)));
        for (QAccessibleInterface* button : { present, absent }) {
            // Both buttons of the pair report the radio-button role, checkable, and start
            // unchecked.
            QCOMPARE(button->role(), QAccessible::RadioButton);
            QVERIFY(button->state().checkable);
            QVERIFY(!button->state().checked);
        }
        m_user->answer(card, 'P');
        QVERIFY(present->state().checked);
        QVERIFY(!absent->state().checked);
        // A screen reader presses the other one through its action.
        absent->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(absent->state().checked);
        QVERIFY(!present->state().checked);
        // Both buttons share one accessible parent, so a screen reader presents them as one group.
        QCOMPARE(present->parent()->object(), absent->parent()->object());
    }
}

void TestMainWindow::screenReaderHearsEachOutcome_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("heard");
    // PAPAP gives 1 + 4 + 16 = 21.
    QTest::addRow("21") << "PAPAP" << "みつけた かずは 21 だよ。";
    QTest::addRow("31") << "PPPPP" << "みつけた かずは 31 だよ。";
    QTest::addRow("1") << "PAAAA" << "みつけた かずは 1 だよ。";
    QTest::addRow("none answered")
        << "UUUUU"
        << "みつからなかったよ。まだ こたえて いない カードが あるよ: いち、に、さん、よん、ご。";
    // PAUPU leaves cards 3 and 5 unanswered, and the sentence names just those two, in kana.
    QTest::addRow("two left") << "PAUPU"
                              << "みつからなかったよ。まだ こたえて いない カードが あるよ: さん、ご。";
    QTest::addRow("all absent") << "AAAAA"
                                << "みつからなかったよ。ぜんぶ 「ない」に なって いるよ。"
                                   "きめた かずが 1 から 31 の あいだか、カードを もういちど よく みてね。";
}

// Each search and reset is told to a screen reader, the number found in a sentence
// a child understands alone, and the keyboard stays on the command that was pressed.
void TestMainWindow::screenReaderHearsEachOutcome()
{
    QFETCH(QString, answers);
    QFETCH(QString, heard);
    m_user->answer(answers);
    QPushButton* search = m_user->button(QStringLiteral("Tansaku"));
    search->setFocus();
    QTest::keyClick(search, Qt::Key_Space);
    // A search makes exactly one announcement, prefixed with "Form1: ".
    QCOMPARE(m_desktop->announcements, QStringList { QStringLiteral("Form1: ") + heard });
    // The focus stays on the button that was pressed, for both search and reset.
    QCOMPARE(QApplication::focusWidget(), search);

    QPushButton* reset = m_user->button(QStringLiteral("Command1"));
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Space);
    // Reset adds a second announcement after the search's one.
    QCOMPARE(m_desktop->announcements.size(), 2);
    QCOMPARE(m_desktop->announcements.last(), QStringLiteral("Form1: こたえを ぜんぶ けしたよ。"));
    QCOMPARE(QApplication::focusWidget(), reset);
}

void TestMainWindow::unreadablePictureIsReportedAndSurvived_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");

    QTest::addRow("no data directory") << "no-directory"
                                       << "フォルダ";
    QTest::addRow("missing file") << "missing"
                                  << "みつかりません";
    QTest::addRow("empty file") << "empty"
                                << "からです";
    QTest::addRow("random bytes") << "random"
                                  << "えの ファイルでは ない";
    QTest::addRow("truncated GIF") << "truncated"
                                   << "こわれて います";
    QTest::addRow("65535 x 65535 header") << "huge"
                                          << "おおきすぎます";
    QTest::addRow("directory instead of file") << "directory"
                                               << "フォルダです";
    // Files that would block the open or the read for good, or be read without end.
    QTest::addRow("FIFO") << "fifo"
                          << "なまえつき パイプ";
    QTest::addRow("link to /dev/zero") << "/dev/zero"
                                       << "デバイス";
    QTest::addRow("link to /dev/urandom") << "/dev/urandom"
                                          << "デバイス";
    QTest::addRow("64 GB sparse file") << "sparse"
                                       << "ファイルが おおきすぎます";
    // A decoder would grow its canvas to hold a frame outside the logical screen.
    QTest::addRow("frame outside a 16 x 16 screen") << "frame-outside"
                                                    << "がめんの そと";
    QTest::addRow("65535 x 0 screen, frame at top 511") << "zero-high-screen"
                                                        << "おおきすぎます";
    QTest::addRow("data folder not searchable") << "unreadable-directory"
                                                << "/data」を よめません";
    QTest::addRow("a file where the data folder should be") << "file-for-directory"
                                                            << "/data」は フォルダでは ありません";
}

// The error picture and the starting picture are broken alike; the search and the
// reset report it every time, the window lives on and shows what it showed, and
// both commands work again once the files are back.
void TestMainWindow::unreadablePictureIsReportedAndSurvived()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);

    // The error picture (101) and the starting picture (100) are both damaged, so search and reset
    // each hit a bad file.
    const QStringList broken { QStringLiteral("number-d-101.gif"), QStringLiteral("number-d-100.gif") };
    // The original bytes are kept so the mending step at the end can write them back.
    QMap<QString, QByteArray> originals;
    for (const QString& name : broken) {
        QFile file(m_data->file(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        originals[name] = file.readAll();
    }
    const QString dataDir = m_data->root() + QStringLiteral("/data");
    const QString hiddenDir = m_data->root() + QStringLiteral("/data-away");

    // Folder damage touches the data folder itself; the per-file loop below stops at once for it.
    const bool folderDamage = damage == QLatin1String("no-directory")
        || damage == QLatin1String("unreadable-directory") || damage == QLatin1String("file-for-directory");

    for (const QString& name : broken) {
        const QString path = m_data->file(name);
        const QByteArray original = originals[name];
        if (folderDamage)
            break;
        // Each file is removed first, so every damage starts from no file; for "missing", nothing
        // more is done.
        QFile::remove(path);
        if (damage == QLatin1String("missing"))
            continue;
        if (damage == QLatin1String("directory")) {
            QVERIFY(QDir().mkdir(path));
            continue;
        }
        if (damage == QLatin1String("fifo")) {
            // A named pipe in place of the file: opening it for reading with no writer would wait
            // forever.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
            continue;
        }
        if (damage.startsWith(QLatin1String("/dev/"))) {
            // A symbolic link from the picture's name to the device.
            QVERIFY(QFile::link(damage, path));
            continue;
        }
        if (damage == QLatin1String("sparse")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 64 × 1024³ = 68,719,476,736 bytes. The 64LL literal keeps the product in 64 bits,
            // since an int would overflow.
            QVERIFY(file.resize(64LL * 1024 * 1024 * 1024));
            continue;
        }
        QByteArray bytes;
        if (damage == QLatin1String("random")) {
            bytes.resize(4096);
            // A fixed seed of 7 gives the same 4096 bytes (1024 words of 32 bits) on every run.
            QRandomGenerator generator(7);
            generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
            // Replacing the first three bytes means the data cannot begin with the "GIF"
            // signature, whatever the generator produced.
            bytes.replace(0, 3, "XYZ");
        } else if (damage == QLatin1String("truncated")) {
            bytes = original.left(original.size() / 2);
        } else if (damage == QLatin1String("huge")) {
            bytes = original;
            // Bytes 6 to 9 hold the screen width and height words, as gifWithOneFrame lays them
            // out; 0xFF in all four gives 65535 x 65535.
            bytes[6] = bytes[7] = bytes[8] = bytes[9] = char(0xFF);
        } else if (damage == QLatin1String("frame-outside")) {
            bytes = gifWithOneFrame(16, 16, 0, 511);
        } else if (damage == QLatin1String("zero-high-screen")) {
            bytes = gifWithOneFrame(65535, 0, 0, 511);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The data folder is moved away, either leaving nothing at its path or making room for the
    // file created next.
    if (damage == QLatin1String("no-directory") || damage == QLatin1String("file-for-directory"))
        QVERIFY(QDir().rename(dataDir, hiddenDir));
    // An empty file now stands where the data folder should be.
    if (damage == QLatin1String("file-for-directory")) {
        QFile file(dataDir);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Both permission sets are saved before any change, so the mending step can restore them.
    const QFile::Permissions folderPermissions = QFile::permissions(dataDir);
    const QFile::Permissions rootPermissions = QFile::permissions(m_data->root());
    std::optional<EffectiveUser> user;
    if (damage == QLatin1String("unreadable-directory")) {
        // With no permissions on the data folder, no user but root may search it.
        QVERIFY(QFile::setPermissions(dataDir, {}));
        // Root may search any folder: the commands then run as nobody, who may
        // search the working folder but not the data folder in it.
        if (::geteuid() == 0) {
            QVERIFY(
                QFile::setPermissions(m_data->root(), rootPermissions | QFile::ExeOther | QFile::ExeGroup));
            // The slot runs as nobody until user.reset(). Group and other execute on the working
            // folder let nobody reach the data folder, but not look inside it.
            user.emplace(kNobody);
        }
    }

    auto* result = control<QLabel>(QStringLiteral("Picture100"));
    const QImage before = shownIn(result);
    // Three rounds show the report comes every time, not only once.
    for (int round = 1; round <= 3; ++round) {
        m_user->click(QStringLiteral("Tansaku"));
        QCOMPARE(m_desktop->beeps, round);
        // After round r's search there are 2r − 1 failures: one per search plus one per earlier
        // reset. Round 3 gives 5.
        QCOMPARE(m_desktop->failures.size(), 2 * round - 1);
        const QString searchReport = m_desktop->failures.last();
        QVERIFY2(searchReport.contains(QStringLiteral("data/number-d-101.gif")), qPrintable(searchReport));
        QVERIFY2(searchReport.contains(reason), qPrintable(searchReport));
        // A child meets this box, and a speech engine spells a kanji out as a
        // "letter": the report and its reason are in kana.
        const bool kanji = std::any_of(searchReport.cbegin(), searchReport.cend(),
            [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
        // 0x4E00 to 0x9FFF is the CJK Unified Ideographs block; hiragana and katakana lie below
        // it, so kana pass.
        QVERIFY2(!kanji, qPrintable(searchReport));
        QCOMPARE(shownIn(result), before);

        // The reset must still release card 1's answer, beep nothing and add its own report, even
        // though its picture cannot load.
        m_user->answer(1, 'P');
        m_user->click(QStringLiteral("Command1"));
        QCOMPARE(m_desktop->failures.size(), 2 * round);
        QVERIFY(m_desktop->failures.last().contains(QStringLiteral("data/number-d-100.gif")));
        QCOMPARE(m_desktop->beeps, round);
        QCOMPARE(shownIn(result), before);
        QVERIFY(!button(QStringLiteral("Card1_1"))->isChecked());
        QVERIFY(m_window->isVisible());
    }

    // Mend the files: the same commands work again.
    user.reset();
    if (damage == QLatin1String("file-for-directory"))
        QVERIFY(QFile::remove(dataDir));
    if (damage == QLatin1String("no-directory") || damage == QLatin1String("file-for-directory"))
        QVERIFY(QDir().rename(hiddenDir, dataDir));
    // This runs after user.reset() above, as the original user, who may change these permissions
    // again.
    if (damage == QLatin1String("unreadable-directory")) {
        QVERIFY(QFile::setPermissions(dataDir, folderPermissions));
        QVERIFY(QFile::setPermissions(m_data->root(), rootPermissions));
    }
    for (const QString& name : broken) {
        const QString path = m_data->file(name);
        // The directory damage left a folder at the path; QFile::remove handles the plain file,
        // pipe or link the other damages left.
        if (QFileInfo(path).isDir())
            QVERIFY(QDir(path).removeRecursively());
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(originals[name]);
    }
    m_user->click(QStringLiteral("Tansaku"));
    QCOMPARE(shownIn(result), m_data->picture(101));
    m_user->click(QStringLiteral("Command1"));
    QCOMPARE(shownIn(result), m_data->picture(100));
    // Six failures in all (two per round), so the mended commands report nothing.
    QCOMPARE(m_desktop->failures.size(), 6);
}

void TestMainWindow::startsWithoutDataDirectory()
{
    // The driver is built on the window, so it goes first and is rebuilt after the new window
    // below.
    m_user.reset();
    m_window.reset();
    // The whole data folder is gone before the new window is built.
    QVERIFY(QDir(m_data->root() + QStringLiteral("/data")).removeRecursively());
    m_window = std::make_unique<MainWindow>(*m_desktop);
    m_user = std::make_unique<MainWindowDriver>(*m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(shownIn(control<QLabel>(QStringLiteral("Picture100"))),
        comparable(suujimikke::pictures::startingPicture().toImage()));
    // The cards still fill all sixteen cells each, since their pictures are built in.
    for (int tab = 0; tab < 5; ++tab)
        QCOMPARE(control(QStringLiteral("Frame7(%1)").arg(tab))->findChildren<QLabel*>().size(), 16);
    // Starting without the data folder reports no failure; only a search or reset that needs a
    // file reports one.
    QVERIFY(m_desktop->failures.isEmpty());
}

// QTEST_MAIN builds the application and runs every private slot of TestMainWindow in order.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
