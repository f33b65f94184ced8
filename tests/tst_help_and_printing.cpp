// What the main window offers without a control of its own: the help window on F1,
// the print dialog on Ctrl+P, and a context menu with both; none of it while the
// about window is open, and none of it changes how the main window looks.
#include "main_window_fixture.h"
#include "older_cards.h"

#include "about_window/about_window.h"
#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "printing/card_pdf.h"
#include "printing/print_dialog.h"
#include "printing/printer_job.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <cups/cups.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using suujimikke::HelpWindow;
using suujimikke::MainWindow;

namespace {

// Runs `act` and, if it opens a modal dialog, hands the dialog to `handle`, which
// closes it, and waits for it to be closed; a dialog left open is cancelled after
// a while so the test goes on.
// Returns the title of the dialog that came, or nothing.
QString withModalDialog(const std::function<void()>& act, const std::function<void(QDialog*)>& handle)
{
    QString title;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (title.isEmpty()) {
            title = dialog->windowTitle();
            handle(dialog);
        } else if (++ticks > 250) {
            dialog->reject();
        }
    });
    timer.start();
    act();
    // A dialog opened by `act` may still be closing: the test goes on once none is.
    const bool closed = QTest::qWaitFor(
        [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            return !dialog || !dialog->isVisible();
        },
        10000);
    if (!closed)
        QTest::qFail("a dialog was never closed", __FILE__, __LINE__);
    return title;
}

// The text as it reads, without the invisible joiners that keep its words whole.
QString helpText(const HelpWindow* window)
{
    return window->findChild<QTextBrowser*>(QStringLiteral("HelpText"))->toPlainText().remove(QChar(0x2060));
}

// The secret's page, turned to as a user does, with the button.
QString secretText(HelpWindow* window)
{
    if (!window->showsSecret())
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("HelpSecret")), Qt::LeftButton);
    return helpText(window);
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The first word of each page: a card's caption, or "notes" for the last page.
// What a page is, by its first word: a card's name, the rules, the answer key or
// the performer's notes.
QString pageHead(const QString& first)
{
    if (first.size() == 1)
        return first;
    if (first.startsWith(QStringLiteral("あそびかた")))
        return QStringLiteral("rules");
    if (first.startsWith(QStringLiteral("こたえの")))
        return QStringLiteral("key");
    return QStringLiteral("notes");
}

QStringList pageHeads(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), { pdf });
    const int pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    QStringList heads;
    for (int page = 1; page <= pages; ++page) {
        const QString text = run(QStringLiteral("pdftotext"),
            { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf,
                QStringLiteral("-") });
        heads << pageHead(
            text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).value(0));
    }
    return heads;
}

template<typename T> T* inDialog(QDialog* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no control %s in the print dialog", name);
    return found;
}

// The private printer queue of tests/printer_queue.sh: a real CUPS queue whose
// jobs land as files, job-N.pdf with job-N.copies and job-N.options beside it.
// Empty where the test runs without it.
QString privatePrinter()
{
    return qEnvironmentVariable("SUUJIMIKKE_TEST_PRINTER");
}

QDir landedJobs()
{
    return QDir(qEnvironmentVariable("SUUJIMIKKE_TEST_PRINTER_JOBS"));
}

QStringList landedJobNames()
{
    return landedJobs().entryList({ QStringLiteral("job-*.pdf") }, QDir::Files, QDir::Name);
}

// Our tab set as a user sets it: the named buttons pressed, and of the pages after
// the cards those named ticked, the others not.
void chooseCards(QDialog* dialog, const QStringList& pressed, const QStringList& pages)
{
    auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions"));
    for (const QString& name : pressed)
        options->findChild<QRadioButton*>(name)->setChecked(true);
    for (const char* page : { "rulesPage", "answerKey", "performerPage" }) {
        options->findChild<QCheckBox*>(QLatin1String(page))->setChecked(pages.contains(QLatin1String(page)));
    }
}

// One copy of every sheet, whatever the last print kept: what `choose` of a print
// below starts from.
void oneCopyOfAll(QDialog* dialog)
{
    inDialog<QSpinBox>(dialog, "copies")->setValue(1);
    inDialog<QCheckBox>(dialog, "collate")->setChecked(true);
    inDialog<QCheckBox>(dialog, "reverse")->setChecked(false);
    inDialog<QRadioButton>(dialog, "printAll")->setChecked(true);
}

// Every job the private queue knows, waiting, printed or cancelled, as lpstat
// lists them.
QStringList queueJobs()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"),
        { QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), privatePrinter() });
    lpstat.waitForFinished();
    return QString::fromUtf8(lpstat.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The job that lands after those listed in `before`, in the scheduler's own time;
// empty when none comes within a minute.
QString nextLandedJob(const QStringList& before)
{
    QString landed;
    const bool came = QTest::qWaitFor(
        [&] {
            for (const QString& name : landedJobNames()) {
                if (!before.contains(name))
                    landed = landedJobs().filePath(name);
            }
            return !landed.isEmpty();
        },
        60000);
    return came ? landed : QString();
}

// What the job asked the printer for beside its document: "copies", or "options"
// as the scheduler passes them to a printer, "name=value" pairs apart by spaces.
QString jobAsked(const QString& job, const QString& what)
{
    const QFileInfo pdf(job);
    QFile file(pdf.dir().filePath(pdf.completeBaseName() + QLatin1Char('.') + what));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

class TestHelpAndPrinting : public MainWindowFixture
{
    Q_OBJECT

public:
    // The choices the print dialog keeps go to a configuration folder of the
    // test's own, never the user's.
    TestHelpAndPrinting() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configuration.path())); }

private slots:
    void nothingIsBuiltBeforeItIsAskedFor();
    void f1OpensOneHelpWindowThatEscCloses();
    void helpShowsTheSumOfTheNumberFound_data();
    void helpShowsTheSumOfTheNumberFound();
    void openHelpFollowsEverySearch();
    void helpSaysWhatToCheckAfterASearchThatFoundNothing_data();
    void helpSaysWhatToCheckAfterASearchThatFoundNothing();
    void secretIsShownOnlyWhenAsked();
    void rulesTellHowToPlayByTheKeys();
    void screenReaderGetsADocumentWithReadableCells();
    void helpTextAnswersEveryTextQuery_data();
    void helpTextAnswersEveryTextQuery();
    void helpTextPiecesAreTheOnesAChildReads_data();
    void helpTextPiecesAreTheOnesAChildReads();
    void helpTextLinesAreTheWindowsLines();
    void helpWindowLeavesResultAndCommandsInView();
    void ctrlPInTheHelpWindowOpensThePrintDialog();
    void printDialogSpeaksJapaneseAndShowsOnlyWhatItHonours();
    void ctrlPOpensThePrintDialog();
    void printDialogPrintsTheChosenSetToAFile();
    void printDialogHonoursCopiesOrderAndRange_data();
    void printDialogHonoursCopiesOrderAndRange();
    void printDialogKeepsTheLastChoices();
    void printDialogKeepsTheChoicesBetweenRuns();
    void printDialogOpensOverBrokenSettings();
    void printDialogRangeFollowsTheJob();
    void printDialogKeepsCopiesThroughAChangeOfPrinter();
    void previewShowsTheJobAndPrintsIt();
    void printDialogStopsALongJob();
    void printerQueueGetsNothingFromAStoppedJob();
    void printerQueueThatRefusesIsReported();
    void printerQueueCancelsAJobStoppedOnItsWay();
    void printDialogKeepsTheTargetThroughOpenings();
    void printDialogKeepsTheTargetThroughAPrinter();
    void printerQueueGetsTheDialogsCopiesOrderAndRange_data();
    void printerQueueGetsTheDialogsCopiesOrderAndRange();
    void printDialogKeepsTheOldFileWhenTheWriteFails();
    void printDialogRefusesWhatTheFileCannotBe_data();
    void printDialogRefusesWhatTheFileCannotBe();
    void contextMenuOffersBoth_data();
    void contextMenuOffersBoth();
    void nothingWhileTheAboutWindowIsOpen();
    void helpWindowPrintsNothingWhileTheAboutWindowIsOpen();
    void mainWindowLooksTheSameThroughout();

private:
    void answerAndSearch(const QString& answers);
    QMenu* rightClick(const QString& on);
    QString printToFile(const std::function<void(QDialog*)>& choose, const QString& path = QString());
    QString printToPrivatePrinter(const std::function<void(QDialog*)>& choose);
    struct Stopped
    {
        bool accepted = false;
        QString title;
        QString words;
        QString bar;
        QString stop;
    };
    Stopped stopALongJob(const QString& target);

    QTemporaryDir m_configuration;
};

// 'P' presses "ある" and 'A' "ない", card 壱 first; then the search.
void TestHelpAndPrinting::answerAndSearch(const QString& answers)
{
    m_user->answer(answers);
    m_user->click(QStringLiteral("Tansaku"));
}

// A right click through the window, as the desktop delivers it, on the named
// control; gives the menu that pops up. The pointer moves there first, as a real
// one does: newer Qt (6.11) gives the context menu to the widget the pointer last
// entered, and a test's pointer may still be where another window was shown.
QMenu* TestHelpAndPrinting::rightClick(const QString& on)
{
    QWidget* target = control(on);
    const QPoint place = target->mapTo(m_window.get(), QPoint(target->width() - 3, target->height() - 3));
    // Two moves, as Qt drops a move to where the pointer already is.
    QTest::mouseMove(m_window->windowHandle(), place - QPoint(1, 1));
    QTest::mouseMove(m_window->windowHandle(), place);
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, place);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void TestHelpAndPrinting::nothingIsBuiltBeforeItIsAskedFor()
{
    // No translation of the print dialog is loaded before the first print.
    QCOMPARE(QCoreApplication::translate("QPrintDialog", "&Print"), QStringLiteral("&Print"));
    QVERIFY(!m_window->helpWindow());
    QVERIFY(m_window->findChildren<QMenu*>().isEmpty());
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<HelpWindow*>(window) && !qobject_cast<QDialog*>(window),
            qPrintable(window->objectName()));
}

void TestHelpAndPrinting::f1OpensOneHelpWindowThatEscCloses()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QPointer<HelpWindow> help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), QStringLiteral("あそびかたと たねあかし"));
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(m_window->isEnabled());

    // Real text: selectable with the mouse and the keyboard, named for a screen reader.
    auto* text = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(text->accessibleName(), QStringLiteral("あそびかたと たねあかし"));
    QVERIFY(helpText(help).contains(QStringLiteral("あそびかた")));

    // F1 again brings back the same window, not a second one.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QCOMPARE(m_window->helpWindow(), help.data());

    QVERIFY(QTest::qWaitForWindowActive(help));
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(m_window->isVisible());

    // Closed, it is hidden and the same window comes back.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QCOMPARE(m_window->helpWindow(), help.data());
    QVERIFY(QTest::qWaitForWindowExposed(help));
}

void TestHelpAndPrinting::helpShowsTheSumOfTheNumberFound_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("binary");
    QTest::addRow("21") << "PAPAP"
                        << "21 = 1 + 4 + 16"
                        << "1 0 1 0 1";
    QTest::addRow("1") << "PAAAA"
                       << "1 = 1"
                       << "0 0 0 0 1";
    QTest::addRow("16") << "AAAAP"
                        << "16 = 16"
                        << "1 0 0 0 0";
    QTest::addRow("31") << "PPPPP"
                        << "31 = 1 + 2 + 4 + 8 + 16"
                        << "1 1 1 1 1";
}

// The sum of the smallest numbers of the cards answered "ある", and the answers,
// card 五 first, as the number's binary digits.
void TestHelpAndPrinting::helpShowsTheSumOfTheNumberFound()
{
    QFETCH(QString, answers);
    QFETCH(QString, sum);
    QFETCH(QString, binary);
    answerAndSearch(answers);
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(m_window->helpWindow());
    const QString text = secretText(m_window->helpWindow());
    QVERIFY2(text.contains(sum), qPrintable(text));
    QString digits = binary;
    digits.remove(QLatin1Char(' '));
    QVERIFY2(text.contains(digits + QStringLiteral(" は、") + sum.section(QLatin1Char(' '), 0, 0)),
        qPrintable(text));
    // The digits stand in the table under the answers, one a card.
    QVERIFY2(text.contains(binary.split(QLatin1Char(' ')).join(QLatin1Char('\n'))), qPrintable(text));
}

void TestHelpAndPrinting::openHelpFollowsEverySearch()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(!secretText(help).contains(QStringLiteral(" = ")));

    answerAndSearch(QStringLiteral("PAPAP"));
    QVERIFY(helpText(help).contains(QStringLiteral("21 = 1 + 4 + 16")));
    answerAndSearch(QStringLiteral("PPAAP"));
    QVERIFY(helpText(help).contains(QStringLiteral("19 = 1 + 2 + 16")));
    QVERIFY(!helpText(help).contains(QStringLiteral("21 = ")));

    // A search that finds nothing, and the reset, leave no sum behind.
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!helpText(help).contains(QStringLiteral(" = ")));
    answerAndSearch(QStringLiteral("PPAAP"));
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(QStringLiteral("Tansaku")), Qt::LeftButton);
    QCOMPARE(m_desktop->beeps, 1);
    QVERIFY(!helpText(help).contains(QStringLiteral(" = ")));

    // A search made while it is closed shows when it opens again, on the rules'
    // page first, as every opening.
    help->close();
    answerAndSearch(QStringLiteral("PAPAP"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(help->isVisible());
    QVERIFY(!help->showsSecret());
    QVERIFY(secretText(help).contains(QStringLiteral("21 = 1 + 4 + 16")));
}

// A search without an answer, and what the help says: on the rules' page what to
// check, with no word of the secret; on the secret's page what the answers added up to.
void TestHelpAndPrinting::helpSaysWhatToCheckAfterASearchThatFoundNothing_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("named");
    QTest::addRow("every card ない")
        << "AAAAA"
        << "ぜんぶの カードが 「ない」に なって いるよ。きめた かずは 1 から 31 までの どれかに してね。"
        << "\n0\n"
        << "かならず どれかの カードに あるよ";
    QTest::addRow("two cards unanswered") << "PAPUU"
                                          << "まだ こたえて いない カードが あるよ：四、五"
                                          << "1 + 4 = 5"
                                          << "四、五 の カードに まだ";
    QTest::addRow("nothing answered") << "UUUUU"
                                      << "まだ こたえて いない カードが あるよ：壱、弐、参、四、五"
                                      << "\n0\n"
                                      << "壱、弐、参、四、五 の カード";
}

void TestHelpAndPrinting::helpSaysWhatToCheckAfterASearchThatFoundNothing()
{
    QFETCH(QString, answers);
    QFETCH(QString, check);
    QFETCH(QString, sum);
    QFETCH(QString, named);
    answerAndSearch(answers);
    QCOMPARE(m_desktop->beeps, 1);
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    const QString rules = helpText(help);
    QVERIFY2(rules.contains(check), qPrintable(rules));
    QVERIFY2(!rules.contains(QStringLiteral("たすと")), qPrintable(rules));
    const QString secret = secretText(help);
    QVERIFY2(secret.contains(sum), qPrintable(secret));
    QVERIFY2(secret.contains(named), qPrintable(secret));
    QVERIFY2(!secret.contains(QStringLiteral("ここに その かずの たしざんが でるよ")), qPrintable(secret));
}

// The rules can be shown to a class: the secret waits behind its button, and the
// button brings the rules back.
void TestHelpAndPrinting::secretIsShownOnlyWhenAsked()
{
    answerAndSearch(QStringLiteral("PAPAP"));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    auto* secret = help->findChild<QPushButton*>(QStringLiteral("HelpSecret"));
    QCOMPARE(secret->text(), QStringLiteral("たねあかしを みる"));
    for (const char* word : { "いちばん ちいさい かず", "1 + 4 + 16", "2しんすう", "たねあかし" })
        QVERIFY2(!helpText(help).contains(QString::fromUtf8(word)), word);

    // A screen reader hears the page the button turned to, the search's result
    // before it.
    const QStringList heard = m_desktop->announcements;
    QTest::mouseClick(secret, Qt::LeftButton);
    QCOMPARE(secret->text(), QStringLiteral("あそびかたに もどる"));
    QVERIFY(helpText(help).contains(QStringLiteral("いちばん ちいさい かず")));
    QVERIFY(helpText(help).contains(QStringLiteral("21 = 1 + 4 + 16")));
    QVERIFY(!helpText(help).contains(QStringLiteral("こころの なかで きめてね")));
    QCOMPARE(m_desktop->announcements,
        heard + QStringList { QStringLiteral("HelpWindow: たねあかしの ページに したよ。") });

    QTest::mouseClick(secret, Qt::LeftButton);
    QVERIFY(helpText(help).contains(QStringLiteral("こころの なかで きめてね")));
    QCOMPARE(
        m_desktop->announcements.last(), QStringLiteral("HelpWindow: あそびかたの ページに もどったよ。"));
    QVERIFY(!helpText(help).contains(QStringLiteral("21 = ")));

    // Opened again, it starts on the rules.
    QTest::mouseClick(secret, Qt::LeftButton);
    QVERIFY(help->showsSecret());
    help->close();
    QVERIFY(!help->isVisible());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QCOMPARE(m_window->helpWindow(), help);
    QVERIFY(help->isVisible());
    QVERIFY(!help->showsSecret());
}

// A child who cannot see the screen learns from the rules which keys move between
// the cards, answer, search and clear, and that the result is read out.
void TestHelpAndPrinting::rulesTellHowToPlayByTheKeys()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    const QString rules = helpText(help);
    for (const char* words : { "やじるしキー", "「終了（しゅうりょう）」、その カードの 「ある」の じゅんに",
             "「ない」へは みぎの やじるしキー", "スペースキーで こたえて",
             "「探索」で スペースキーを おしてね。みつけた かずを よみあげるよ", "こたえが ぜんぶ きえるよ",
             "Esc キーで とじるよ" })
        QVERIFY2(rules.contains(QString::fromUtf8(words)), words);
    QVERIFY(!secretText(help).contains(QStringLiteral("やじるしキー")));
}

// What a screen reader is given: a document in a window, its tables read cell by
// cell, a row a line, with none of the marks Qt keeps between cells.
void TestHelpAndPrinting::screenReaderGetsADocumentWithReadableCells()
{
    answerAndSearch(QStringLiteral("PAPAP"));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    secretText(help);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(help);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("あそびかたと たねあかし"));
    QAccessibleInterface* document
        = QAccessible::queryAccessibleInterface(help->findChild<QTextBrowser*>(QStringLiteral("HelpText")));
    QVERIFY(document);
    QCOMPARE(document->role(), QAccessible::Document);
    QVERIFY(document->state().readOnly);
    QAccessibleTextInterface* text = document->textInterface();
    QVERIFY(text);
    const QString read = text->text(0, text->characterCount());
    for (const QChar mark :
        { QChar(0xFDD0), QChar(0xFDD1), QChar(QChar::ParagraphSeparator), QChar(QChar::Nbsp) })
        QVERIFY2(!read.contains(mark), qPrintable(QString::number(mark.unicode(), 16)));
    for (const char* row : { "\nカード 五 四 参 弐 壱\n", "\nこたえ ある ない ある ない ある\n",
             "\nすうじ 1 0 1 0 1\n", "\nカード 壱 弐 参 四 五\n", "\nいちばん ちいさい かず 1 2 4 8 16\n" })
        QVERIFY2(read.contains(QString::fromUtf8(row)), qPrintable(read));
    // Position for position the text on the screen: a word found in it is where
    // the reader says it is.
    const int at = int(read.indexOf(QStringLiteral("2しんすう")));
    QVERIFY(at > 0);
    QCOMPARE(text->text(at, at + 5), QStringLiteral("2しんすう"));
    text->setSelection(0, at, at + 5);
    QCOMPARE(help->findChild<QTextBrowser*>(QStringLiteral("HelpText"))
                 ->textCursor()
                 .selectedText()
                 .remove(QChar(0x2060)),
        QStringLiteral("2しんすう"));
}

void TestHelpAndPrinting::helpTextAnswersEveryTextQuery_data()
{
    QTest::addColumn<bool>("secret");
    QTest::addColumn<int>("kind");
    const QList<std::pair<const char*, QAccessible::TextBoundaryType>> kinds {
        { "character", QAccessible::CharBoundary }, { "word", QAccessible::WordBoundary },
        { "sentence", QAccessible::SentenceBoundary }, { "line", QAccessible::LineBoundary },
        { "paragraph", QAccessible::ParagraphBoundary }, { "whole", QAccessible::NoBoundary }
    };
    for (const bool secret : { false, true }) {
        for (const auto& [name, kind] : kinds)
            QTest::addRow("%s, %s", secret ? "secret" : "rules", name) << secret << int(kind);
    }
}

// A screen reader asks for the character, word, sentence, line or paragraph at,
// before and after the caret wherever it is. Every answer comes at once and is a
// piece of the text where the text has it: the pieces at the offsets, taken in
// turn, give back the whole text; offsets outside the text give nothing.
void TestHelpAndPrinting::helpTextAnswersEveryTextQuery()
{
    QFETCH(bool, secret);
    QFETCH(int, kind);
    const auto boundary = QAccessible::TextBoundaryType(kind);
    answerAndSearch(QStringLiteral("PAPAP"));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    if (secret)
        secretText(help);
    QAccessibleTextInterface* text
        = QAccessible::queryAccessibleInterface(help->findChild<QTextBrowser*>(QStringLiteral("HelpText")))
              ->textInterface();
    const int length = text->characterCount();
    const QString all = text->text(0, length);
    QVERIFY(length > 100);

    for (const int outside : { -2, -1, length + 1, length + 100 }) {
        for (int step = -1; step <= 1; ++step) {
            int start = 0;
            int end = 0;
            const QString piece = step < 0 ? text->textBeforeOffset(outside, boundary, &start, &end)
                : step == 0                ? text->textAtOffset(outside, boundary, &start, &end)
                                           : text->textAfterOffset(outside, boundary, &start, &end);
            QVERIFY2(piece.isEmpty() && start == -1 && end == -1, qPrintable(QString::number(outside)));
        }
    }

    QString pieced;
    int pieces = 0;
    for (int offset = 0; offset <= length; ++offset) {
        int start = -2;
        int end = -2;
        const QString at = text->textAtOffset(offset, boundary, &start, &end);
        const QString where = QStringLiteral("offset %1 of %2: %3 [%4, %5)")
                                  .arg(offset)
                                  .arg(length)
                                  .arg(at)
                                  .arg(start)
                                  .arg(end);
        QCOMPARE(at, all.mid(start, end - start));
        if (offset == length && boundary == QAccessible::CharBoundary) {
            // After the last character there is none, but there is one before it.
            QVERIFY2(at.isEmpty() && start == length && end == length, qPrintable(where));
        } else {
            // At the end, the caret stands on the last piece.
            QVERIFY2(start <= offset && (offset < end || end == length) && start < end, qPrintable(where));
        }
        if (start == pieced.size() && !at.isEmpty()) {
            pieced += at;
            ++pieces;
        }

        int beforeStart = -2;
        int beforeEnd = -2;
        const QString before = text->textBeforeOffset(offset, boundary, &beforeStart, &beforeEnd);
        QCOMPARE(before, all.mid(beforeStart, beforeEnd - beforeStart));
        QVERIFY2(beforeEnd == (at.isEmpty() ? length : start) && (before.isEmpty() == (beforeEnd == 0)),
            qPrintable(where));
        int afterStart = -2;
        int afterEnd = -2;
        const QString after = text->textAfterOffset(offset, boundary, &afterStart, &afterEnd);
        QCOMPARE(after, all.mid(afterStart, afterEnd - afterStart));
        QVERIFY2(afterStart == (at.isEmpty() ? length : end) && (after.isEmpty() == (afterStart == length)),
            qPrintable(where));
    }
    QCOMPARE(pieced, all);
    if (boundary == QAccessible::NoBoundary)
        QCOMPARE(pieces, 1);
    else
        QVERIFY(pieces > 5);
}

void TestHelpAndPrinting::helpTextPiecesAreTheOnesAChildReads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("piece");
    QTest::addRow("first character") << int(QAccessible::CharBoundary) << QString() << QStringLiteral("あ");
    QTest::addRow("first word") << int(QAccessible::WordBoundary) << QString()
                                << QStringLiteral("あそびかた\n");
    QTest::addRow("a word and its space")
        << int(QAccessible::WordBoundary) << QStringLiteral("ずを") << QStringLiteral("かずを ");
    QTest::addRow("a word with its comma")
        << int(QAccessible::WordBoundary) << QStringLiteral("とつ、") << QStringLiteral("ひとつ、こころの ");
    QTest::addRow("first sentence") << int(QAccessible::SentenceBoundary) << QString()
                                    << QStringLiteral("あそびかた\n");
    QTest::addRow("a sentence to its stop")
        << int(QAccessible::SentenceBoundary) << QStringLiteral("から 31")
        << QStringLiteral("1 から 31 までの かずを ひとつ、こころの なかで きめてね。");
    QTest::addRow("a sentence to the line's end")
        << int(QAccessible::SentenceBoundary) << QStringLiteral("たとえば")
        << QStringLiteral("たとえば、じぶんの としや、たんじょうびの ひにち。\n");
    QTest::addRow("first paragraph") << int(QAccessible::ParagraphBoundary) << QString()
                                     << QStringLiteral("あそびかた\n");
    QTest::addRow("a paragraph") << int(QAccessible::ParagraphBoundary) << QStringLiteral("こころの")
                                 << QStringLiteral(
                                        "1 から 31 までの かずを ひとつ、こころの なかで きめてね。"
                                        "たとえば、じぶんの としや、たんじょうびの ひにち。\n");
    QTest::addRow("first line") << int(QAccessible::LineBoundary) << QString()
                                << QStringLiteral("あそびかた\n");
}

void TestHelpAndPrinting::helpTextPiecesAreTheOnesAChildReads()
{
    QFETCH(int, kind);
    QFETCH(QString, at);
    QFETCH(QString, piece);
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QAccessibleTextInterface* text
        = QAccessible::queryAccessibleInterface(help->findChild<QTextBrowser*>(QStringLiteral("HelpText")))
              ->textInterface();
    const int offset = at.isEmpty() ? 0 : int(text->text(0, text->characterCount()).indexOf(at));
    QVERIFY(offset >= 0);
    int start = 0;
    int end = 0;
    QCOMPARE(text->textAtOffset(offset, QAccessible::TextBoundaryType(kind), &start, &end), piece);
}

// A line ends where the window wraps its paragraph: the help window is narrow, and
// the rules' long paragraphs take more than one line on it.
void TestHelpAndPrinting::helpTextLinesAreTheWindowsLines()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QAccessibleTextInterface* text
        = QAccessible::queryAccessibleInterface(help->findChild<QTextBrowser*>(QStringLiteral("HelpText")))
              ->textInterface();
    const int offset = int(text->text(0, text->characterCount()).indexOf(QStringLiteral("1 から 31")));
    int paragraphStart = 0;
    int paragraphEnd = 0;
    text->textAtOffset(offset, QAccessible::ParagraphBoundary, &paragraphStart, &paragraphEnd);
    int lineStart = 0;
    int lineEnd = 0;
    text->textAtOffset(offset, QAccessible::LineBoundary, &lineStart, &lineEnd);
    QCOMPARE(lineStart, paragraphStart);
    QVERIFY(lineEnd < paragraphEnd);
    const int top = text->characterRect(lineStart).top();
    QCOMPARE(text->characterRect(lineEnd - 1).top(), top);
    QVERIFY(text->characterRect(lineEnd).top() > top);
}

// Whatever room the screen leaves, the help window covers neither the result box
// nor the commands, so a search still lands on the main window, and lies wholly on
// the screen. (The offscreen screen is 800 x 600: no room beside.)
void TestHelpAndPrinting::helpWindowLeavesResultAndCommandsInView()
{
    m_window->moveToOpeningPlace();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    const QRect screen = m_window->screen()->availableGeometry();
    QVERIFY2(screen.contains(help->frameGeometry()),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                .arg(help->frameGeometry().x())
                .arg(help->frameGeometry().y())
                .arg(help->frameGeometry().width())
                .arg(help->frameGeometry().height())));
    for (const char* name : { "Frame1", "Command3", "Command1", "Tansaku" }) {
        QWidget* control = m_user->control(QString::fromLatin1(name));
        const QRect onScreen(control->mapToGlobal(QPoint()), control->size());
        QVERIFY2(!onScreen.intersects(help->frameGeometry()), name);
    }
    QVERIFY(help->width() < help->height());

    // A click on the search lands on the main window and reaches the help.
    m_user->answer(QStringLiteral("PAPAP"));
    m_user->click(QStringLiteral("Tansaku"));
    QVERIFY(secretText(help).contains(QStringLiteral("21 = 1 + 4 + 16")));
}

// The print dialog comes from the help window as from the main window.
void TestHelpAndPrinting::ctrlPInTheHelpWindowOpensThePrintDialog()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowActive(help));
    const QString title = withModalDialog(
        [help] {
            QTest::keyClick(
                help->findChild<QTextBrowser*>(QStringLiteral("HelpText")), Qt::Key_P, Qt::ControlModifier);
        },
        [](QDialog* dialog) { dialog->reject(); });
    QCOMPARE(title, QStringLiteral("カードを印刷"));
    QVERIFY(m_desktop->failures.isEmpty());
}

void TestHelpAndPrinting::ctrlPOpensThePrintDialog()
{
    QStringList tabs;
    const QString title
        = withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
            [&tabs](QDialog* dialog) {
                if (auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions")))
                    tabs << options->windowTitle();
                dialog->reject();
            });
    QCOMPARE(title, QStringLiteral("カードを印刷"));
    QCOMPARE(tabs, QStringList { QStringLiteral("カード") });
    QVERIFY(m_desktop->failures.isEmpty());
    QVERIFY(m_window->isEnabled());
}

// Ctrl+P, the PDF entry and a file name in the dialog, one copy of all, whatever
// `choose` sets, then the dialog's print button. Gives the file, or nothing when the dialog
// offered no PDF entry. The file is `path`, or a new one in the working folder.
QString TestHelpAndPrinting::printToFile(const std::function<void(QDialog*)>& choose, const QString& path)
{
    static int files = 0;
    const QString pdf
        = path.isEmpty() ? m_data->root() + QStringLiteral("/from-dialog-%1.pdf").arg(++files) : path;
    bool toFile = false;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            // Never a real printer: the file entry or nothing.
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const int file = printers ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains) : -1;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (file < 0 || !name) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(file);
            name->setText(pdf);
            oneCopyOfAll(dialog);
            choose(dialog);
            toFile = true;
            dialog->accept();
        });
    return toFile ? pdf : QString();
}

// Ctrl+P, the private printer in the dialog, one copy of all, whatever `choose`
// sets, then the print button. Gives the job as it landed, or nothing when the dialog did not
// offer the printer or no job came.
QString TestHelpAndPrinting::printToPrivatePrinter(const std::function<void(QDialog*)>& choose)
{
    const QStringList before = landedJobNames();
    bool sent = false;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            auto* printers = inDialog<QComboBox>(dialog, "printers");
            const int queue = printers->findText(privatePrinter(), Qt::MatchExactly);
            if (queue < 0) {
                QStringList offered;
                for (int i = 0; i < printers->count(); ++i)
                    offered << printers->itemText(i);
                qWarning("the dialog offers no %s, only: %s", qPrintable(privatePrinter()),
                    qPrintable(offered.join(QLatin1String(", "))));
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(queue);
            oneCopyOfAll(dialog);
            choose(dialog);
            sent = true;
            dialog->accept();
        });
    return sent ? nextLandedJob(before) : QString();
}

// Every word the dialog shows is Japanese, at the first opening as at the next:
// its print button too, which Qt's change of language used to set back to "OK".
// What the dialog cannot do with our cards is not shown: its own colours and
// paper (ours are on our tab), two-sided printing, odd or even pages.
void TestHelpAndPrinting::printDialogSpeaksJapaneseAndShowsOnlyWhatItHonours()
{
    const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    const QRegularExpression allowed(QStringLiteral("\\b(PDF|A4|A3|B4|B5|Letter|mm)\\b|\\(&[A-Z]\\)"));
    for (int opening = 1; opening <= 2; ++opening) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QStringList english;
        QStringList shownButUnused;
        QString printButton;
        QStringList tabTitles;
        withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
            [&](QDialog* dialog) {
                QStringList words;
                for (QWidget* control : dialog->findChildren<QWidget*>()) {
                    if (!control->isVisibleTo(dialog))
                        continue;
                    if (auto* button = qobject_cast<QAbstractButton*>(control))
                        words << button->text();
                    if (auto* label = qobject_cast<QLabel*>(control))
                        words << label->text();
                    if (auto* group = qobject_cast<QGroupBox*>(control))
                        words << group->title();
                    if (auto* box = qobject_cast<QComboBox*>(control)) {
                        for (int i = 0; i < box->count(); ++i)
                            words << box->itemText(i);
                    }
                    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
                        for (int i = 0; i < tabs->count(); ++i)
                            words << tabs->tabText(i);
                    }
                }
                for (QString word : words) {
                    word.remove(allowed);
                    if (word.contains(latin))
                        english << word;
                }
                for (const char* name : { "colorMode", "duplex", "optionsTab", "properties",
                         "pagesRadioButton", "pageSetCombo" }) {
                    if (dialog->findChild<QWidget*>(QLatin1String(name))->isVisibleTo(dialog))
                        shownButUnused << QLatin1String(name);
                }
                auto* tabs = inDialog<QTabWidget>(dialog, "tabs");
                for (int i = 0; i < tabs->count(); ++i)
                    tabTitles << tabs->tabText(i);
                for (auto* box : dialog->findChildren<QDialogButtonBox*>()) {
                    if (box->button(QDialogButtonBox::Ok))
                        printButton = box->button(QDialogButtonBox::Ok)->text();
                }
                dialog->reject();
            });
        QVERIFY2(english.isEmpty(), qPrintable(english.join(QStringLiteral(" | "))));
        QVERIFY2(shownButUnused.isEmpty(), qPrintable(shownButUnused.join(QLatin1Char(' '))));
        QCOMPARE(printButton, QStringLiteral("印刷(&P)"));
        QCOMPARE(tabTitles, (QStringList { QStringLiteral("ページと部数"), QStringLiteral("カード") }));
    }
}

// The whole way through the dialog: six dot cards, grey, B4, two a sheet, to a
// PDF file.
void TestHelpAndPrinting::printDialogPrintsTheChosenSetToAFile()
{
    const QString pdf = printToFile([](QDialog* dialog) {
        auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions"));
        options->findChild<QRadioButton*>(QStringLiteral("cards6"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("dotCards"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("grey"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("perSheet2"))->setChecked(true);
        auto* paper = options->findChild<QComboBox*>(QStringLiteral("paper"));
        paper->setCurrentIndex(paper->findText(QStringLiteral("B4"), Qt::MatchStartsWith));
    });
    QVERIFY(!pdf.isEmpty());
    QVERIFY(m_desktop->failures.isEmpty());
    const QString out = run(QStringLiteral("pdfinfo"), { pdf });
    QVERIFY2(out.contains(QStringLiteral("Pages:           4")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("729 x 1032 pts")), qPrintable(out));
    QCOMPARE(pageHeads(pdf), (QStringList { "壱", "参", "五", "notes" }));
    const QString text = run(
        QStringLiteral("pdftotext"), { QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    QVERIFY2(
        text.contains(QStringLiteral("1〜63")) && !text.contains(QStringLiteral("\n1\n")), qPrintable(text));

    // Grey is grey: not a coloured dot on the first sheet.
    const QString prefix = m_data->root() + QStringLiteral("/grey");
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-singlefile"), QStringLiteral("-png"),
            QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix });
    const QImage first(prefix + QStringLiteral(".png"));
    QVERIFY(!first.isNull());
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QColor c = first.pixelColor(x, y);
            QVERIFY(std::max({ c.red(), c.green(), c.blue() }) - std::min({ c.red(), c.green(), c.blue() })
                <= 24);
        }
    }
}

void TestHelpAndPrinting::printDialogHonoursCopiesOrderAndRange_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<bool>("rulesAndKey");

    QTest::addRow("the whole set") << 1 << true << false << 0 << 0
                                   << QStringList { "壱", "弐", "参", "四", "五", "notes" } << false;
    QTest::addRow("card 四 again") << 1 << true << false << 4 << 4 << QStringList { "四" } << false;
    QTest::addRow("reversed") << 1 << true << true << 0 << 0
                              << QStringList { "notes", "五", "四", "参", "弐", "壱" } << false;
    QTest::addRow("two sets of 弐 to 参, collated")
        << 2 << true << false << 2 << 3 << QStringList { "弐", "参", "弐", "参" } << false;
    QTest::addRow("two of each of 弐 to 参")
        << 2 << false << false << 2 << 3 << QStringList { "弐", "弐", "参", "参" } << false;
    // The performer's page gives the trick away: once a job, after all the copies.
    QTest::addRow("three of 五 to the notes, reversed")
        << 3 << true << true << 5 << 6 << QStringList { "notes", "五", "五", "五" } << false;
    QTest::addRow("two sets, the notes once after them")
        << 2 << true << false << 0 << 0
        << QStringList { "壱", "弐", "参", "四", "五", "壱", "弐", "参", "四", "五", "notes" } << false;
    QTest::addRow("two of each, the notes once after them")
        << 2 << false << false << 4 << 6 << QStringList { "四", "四", "五", "五", "notes" } << false;
    // The rules go home with every child, in every copy; the answer key, as the
    // performer's page, comes once a job.
    QTest::addRow("two sets with the rules and the key")
        << 2 << true << false << 0 << 0
        << QStringList { "壱", "弐", "参", "四", "五", "rules", "壱", "弐", "参", "四", "五", "rules", "key",
               "notes" }
        << true;
    QTest::addRow("two of each with the rules and the key")
        << 2 << false << false << 5 << 8 << QStringList { "五", "五", "rules", "rules", "key", "notes" }
        << true;
    QTest::addRow("three sets of the rules and the key, reversed")
        << 3 << true << true << 6 << 8 << QStringList { "notes", "key", "rules", "rules", "rules" } << true;
}

namespace {

// Five number cards, one a sheet, with the dialog's own copies, collation, order and
// range set as a user sets them; a range from 0 prints all. The performer's page
// after them, and the rules and the answer key if asked for; nothing else.
void setCopiesOrderAndRange(
    QDialog* dialog, int copies, bool collate, bool reverse, int from, int to, bool rulesAndKey = false)
{
    chooseCards(dialog, { "cards5", "numberCards", "perSheet1" },
        rulesAndKey ? QStringList { "rulesPage", "answerKey", "performerPage" }
                    : QStringList { "performerPage" });
    inDialog<QSpinBox>(dialog, "copies")->setValue(copies);
    inDialog<QCheckBox>(dialog, "collate")->setChecked(collate);
    inDialog<QCheckBox>(dialog, "reverse")->setChecked(reverse);
    if (from > 0) {
        inDialog<QRadioButton>(dialog, "printRange")->setChecked(true);
        inDialog<QSpinBox>(dialog, "from")->setValue(from);
        inDialog<QSpinBox>(dialog, "to")->setValue(to);
    } else {
        inDialog<QRadioButton>(dialog, "printAll")->setChecked(true);
    }
}

} // namespace

// The dialog's own controls of copies, their order and the pages, set as a user
// sets them, shape the pages of the file.
void TestHelpAndPrinting::printDialogHonoursCopiesOrderAndRange()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, reverse);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, pages);
    QFETCH(bool, rulesAndKey);
    const QString pdf = printToFile([&](QDialog* dialog) {
        setCopiesOrderAndRange(dialog, copies, collate, reverse, from, to, rulesAndKey);
        QCOMPARE(inDialog<QSpinBox>(dialog, "to")->maximum(), rulesAndKey ? 8 : 6);
    });
    QVERIFY(!pdf.isEmpty());
    QVERIFY(m_desktop->failures.isEmpty());
    QCOMPARE(pageHeads(pdf), pages);
}

namespace {

QString settingsPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/suujimikke/suujimikke.conf");
}

bool writeSettings(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(settingsPath()).path());
    QFile file(settingsPath());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString settingsText()
{
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What the dialog shows: our tab's pressed buttons and ticked boxes, its paper,
// the copies and their collation, the target and the file's name.
QStringList shownIn(QDialog* dialog)
{
    QStringList shown;
    auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions"));
    for (auto* button : options->findChildren<QAbstractButton*>()) {
        if (button->isChecked())
            shown << button->objectName();
    }
    shown << options->findChild<QComboBox*>(QStringLiteral("paper"))
                 ->currentText()
                 .section(QLatin1Char(' '), 0, 0)
          << QString::number(inDialog<QSpinBox>(dialog, "copies")->value())
          << (inDialog<QCheckBox>(dialog, "collate")->isChecked() ? QStringLiteral("collated")
                                                                  : QStringLiteral("each sheet n times"))
          << inDialog<QComboBox>(dialog, "printers")->currentText()
          << inDialog<QLineEdit>(dialog, "filename")->text();
    return shown;
}

} // namespace

// The next opening shows what the last one chose: the set, the face, the colours,
// the paper, the layout, the pages after the cards and the file.
void TestHelpAndPrinting::printDialogKeepsTheLastChoices()
{
    const QString pdf = printToFile([](QDialog* dialog) {
        auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions"));
        options->findChild<QRadioButton*>(QStringLiteral("cards7"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("dotCards"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("inkSaving"))->setChecked(true);
        options->findChild<QRadioButton*>(QStringLiteral("perSheet4"))->setChecked(true);
        auto* paper = options->findChild<QComboBox*>(QStringLiteral("paper"));
        paper->setCurrentIndex(paper->findText(QStringLiteral("A3"), Qt::MatchStartsWith));
        options->findChild<QCheckBox*>(QStringLiteral("rulesPage"))->setChecked(true);
        options->findChild<QCheckBox*>(QStringLiteral("answerKey"))->setChecked(true);
        options->findChild<QCheckBox*>(QStringLiteral("performerPage"))->setChecked(false);
    });
    QVERIFY(!pdf.isEmpty());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    QStringList shown;
    int sheets = 0;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            shown = shownIn(dialog);
            sheets = inDialog<QSpinBox>(dialog, "to")->maximum();
            dialog->reject();
        });
    QCOMPARE(shown,
        (QStringList { "cards7", "dotCards", "inkSaving", "perSheet4", "rulesPage", "answerKey", "A3", "1",
            "collated", QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"), pdf }));
    // Two sheets of cards, the rules in the last quarter of the second, two pages of
    // the answer key.
    QCOMPARE(sheets, 4);
}

// A class set is kept in the user's configuration for the next run: the dialog
// opens with what the file says, copies and collation among it, and a print
// writes down what it chose.
void TestHelpAndPrinting::printDialogKeepsTheChoicesBetweenRuns()
{
    const QString kept = m_data->root() + QStringLiteral("/kept.pdf");
    const QString chosen = m_data->root() + QStringLiteral("/class.pdf");
    QVERIFY(writeSettings(QStringLiteral("[print]\ncards=6\nface=dots\ncolours=grey\npaper=B4\nperSheet=2\n"
                                         "rulesPage=true\nanswerKey=false\nperformerPage=false\ncopies=3\n"
                                         "collate=false\ntarget=file\nfile=%1\n")
            .arg(kept)
            .toUtf8()));
    QStringList shown;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            shown = shownIn(dialog);
            inDialog<QLineEdit>(dialog, "filename")->setText(chosen);
            inDialog<QRadioButton>(dialog, "cards7")->setChecked(true);
            dialog->accept();
        });
    QCOMPARE(shown,
        (QStringList { "cards6", "dotCards", "grey", "perSheet2", "rulesPage", "B4", "3",
            "each sheet n times", QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"),
            kept }));
    // Seven cards two a sheet, the rules in the lower half of the fourth: each of
    // the four sheets three times.
    QCOMPARE(pageHeads(chosen),
        (QStringList { "壱", "壱", "壱", "参", "参", "参", "五", "五", "五", "七", "七", "七" }));
    const QString text = settingsText();
    for (const QString& line : { QStringLiteral("cards=7"), QStringLiteral("face=dots"),
             QStringLiteral("copies=3"), QStringLiteral("collate=false"), QStringLiteral("target=file"),
             QStringLiteral("file=") + chosen })
        QVERIFY2(text.contains(line), qPrintable(text));
    QVERIFY(m_desktop->failures.isEmpty());
}

// A settings file that is no file of ours (bytes of nothing, here) is no obstacle:
// the dialog opens with the choices this run had, prints, and writes the file
// anew, whole.
void TestHelpAndPrinting::printDialogOpensOverBrokenSettings()
{
    const QString first = printToFile([](QDialog* dialog) {
        chooseCards(dialog, { "cards5", "numberCards", "colour", "perSheet4" }, { "answerKey" });
        auto* paper = inDialog<QComboBox>(dialog, "paper");
        paper->setCurrentIndex(paper->findText(QStringLiteral("A4"), Qt::MatchStartsWith));
        inDialog<QSpinBox>(dialog, "copies")->setValue(2);
        inDialog<QCheckBox>(dialog, "collate")->setChecked(true);
    });
    QVERIFY(!first.isEmpty());
    QVERIFY(writeSettings(QByteArray("\x00\xff[print]\x00cards=\xfe\n[[[\n", 18)));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QStringList shown;
    const QString second = m_data->root() + QStringLiteral("/after-broken.pdf");
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            shown = shownIn(dialog);
            inDialog<QLineEdit>(dialog, "filename")->setText(second);
            dialog->accept();
        });
    QCOMPARE(shown.mid(0, shown.size() - 2),
        (QStringList { "cards5", "numberCards", "colour", "perSheet4", "answerKey", "A4", "2", "collated" }));
    QCOMPARE(pageHeads(second), (QStringList { "壱", "五", "壱", "五", "key" }));
    QVERIFY2(settingsText().startsWith(QLatin1String("[print]")), qPrintable(settingsText()));
    QVERIFY(m_desktop->failures.isEmpty());
}

// The range of sheets follows the job as our tab changes it: a range to the last
// sheet runs to the new last one, a range the user narrowed stays, and neither
// runs past the end.
void TestHelpAndPrinting::printDialogRangeFollowsTheJob()
{
    QList<std::pair<int, int>> seen;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&seen](QDialog* dialog) {
            auto* to = inDialog<QSpinBox>(dialog, "to");
            const auto note = [&seen, to] { seen.append({ to->value(), to->maximum() }); };
            chooseCards(dialog, { "cards5", "perSheet1" }, { "performerPage" });
            note();
            chooseCards(dialog, { "cards6" }, { "performerPage" });
            note();
            inDialog<QRadioButton>(dialog, "printRange")->setChecked(true);
            note();
            inDialog<QSpinBox>(dialog, "from")->setValue(2);
            to->setValue(3);
            chooseCards(dialog, { "cards7" }, { "performerPage", "answerKey" });
            note();
            chooseCards(dialog, { "perSheet4" }, {});
            note();
            dialog->reject();
        });
    QCOMPARE(seen, (QList<std::pair<int, int>> { { 6, 6 }, { 7, 7 }, { 7, 7 }, { 3, 10 }, { 2, 2 } }));
}

// Qt's dialog sets the copies back to one whenever the printer changes; a class set
// of 32 stays 32, collated as it was, through a change of printer and back.
void TestHelpAndPrinting::printDialogKeepsCopiesThroughAChangeOfPrinter()
{
    QStringList seen;
    bool twoTargets = false;
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [&](QDialog* dialog) {
            auto* printers = inDialog<QComboBox>(dialog, "printers");
            auto* copies = inDialog<QSpinBox>(dialog, "copies");
            auto* collate = inDialog<QCheckBox>(dialog, "collate");
            twoTargets = printers->count() >= 2;
            if (twoTargets) {
                copies->setValue(32);
                collate->setChecked(false);
                const int first = printers->currentIndex();
                for (int index : { (first + 1) % printers->count(), first }) {
                    printers->setCurrentIndex(index);
                    seen << QStringLiteral("%1 %2").arg(copies->value()).arg(collate->isChecked());
                }
            }
            dialog->reject();
        });
    if (!twoTargets)
        QSKIP("the print dialog offers one target only here");
    QCOMPARE(seen, (QStringList { "32 0", "32 0" }));
}

// The preview shows one copy of the job as the dialog has it now, the teacher's
// pages after it, and names the copies; Qt's own printing and paper are not
// offered, and our 「印刷」 prints from the dialog as its print button does.
void TestHelpAndPrinting::previewShowsTheJobAndPrintsIt()
{
    const QString pdf = m_data->root() + QStringLiteral("/previewed.pdf");
    int stage = 0;
    int ticks = 0;
    QString title;
    int pages = 0;
    QStringList offered;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (stage == 0 && dialog->objectName() == QLatin1String("CardPrintDialog")) {
            stage = 1;
            auto* printers = inDialog<QComboBox>(dialog, "printers");
            printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
            inDialog<QLineEdit>(dialog, "filename")->setText(pdf);
            setCopiesOrderAndRange(dialog, 3, true, false, 0, 0);
            chooseCards(dialog, { "cards6" }, { "performerPage", "answerKey" });
            QPushButton* preview = inDialog<QPushButton>(dialog, "PreviewButton");
            QTimer::singleShot(0, preview, [preview] { QTest::mouseClick(preview, Qt::LeftButton); });
        } else if (stage == 1 && dialog->objectName() == QLatin1String("CardPreview")) {
            auto* widget = dialog->findChild<QPrintPreviewWidget*>();
            if (!widget || widget->pageCount() == 0)
                return;
            stage = 2;
            title = dialog->windowTitle();
            pages = widget->pageCount();
            QAction* ours = dialog->findChild<QAction*>(QStringLiteral("PreviewPrint"));
            for (QAction* action : dialog->findChildren<QAction*>()) {
                if (action->isVisible() && action != ours)
                    offered << action->text();
            }
            ours->trigger();
        } else if (++ticks > 500) {
            dialog->reject();
        }
    });
    timer.start();
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    timer.stop();

    QCOMPARE(title, QStringLiteral("印刷プレビュー（1 部。印刷するのは 3 部）"));
    // Six cards, the answer key, the performer's page.
    QCOMPARE(pages, 8);
    for (const char* theirs : { "Print", "Page setup", "Portrait", "Landscape" })
        QVERIFY2(!offered.contains(QCoreApplication::translate("QPrintPreviewDialog", theirs)), theirs);

    QCOMPARE(pageHeads(pdf).size(), 3 * 6 + 2);
    QVERIFY(m_desktop->failures.isEmpty());
}

// A write that fails through the dialog (here a file-size limit, as a full disk)
// is reported in Japanese, and the old file keeps every byte; nothing else is left
// in its folder. The limit is set in a child process that runs this same test
// function, with its output in a pipe to this one: set here, it would also stop
// this process's own output where that goes to a file.
void TestHelpAndPrinting::printDialogKeepsTheOldFileWhenTheWriteFails()
{
    if (qEnvironmentVariableIsEmpty("SUUJIMIKKE_TEST_LIMITED_CHILD")) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SUUJIMIKKE_TEST_LIMITED_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(), { QString::fromLatin1(QTest::currentTestFunction()) });
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        QVERIFY2(
            output.contains("PASS   : TestHelpAndPrinting::printDialogKeepsTheOldFileWhenTheWriteFails()"),
            output.constData());
        return;
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const QByteArray& bytes = olderCards();
    QVERIFY(writeOlderCards(pdf));
    QFile old(pdf);

    rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small { 4096, limit.rlim_max };
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool toFile = !printToFile([](QDialog*) { }, pdf).isEmpty();
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    QVERIFY(toFile);

    QCOMPARE(m_desktop->failures,
        QStringList { QStringLiteral("カードを印刷できません。\nファイルの大きさの上限を超えます。") });
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), bytes);
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("cards.pdf") });
}

void TestHelpAndPrinting::printDialogRefusesWhatTheFileCannotBe_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");

    const QString notRegular = QStringLiteral("通常のファイルではありません。");
    QTest::addRow("a pipe nobody reads") << "pipe" << notRegular;
    QTest::addRow("a link that names no file") << "link.pdf"
                                               << "シンボリックリンクの先のファイルがありません。";
    QTest::addRow("a folder") << "folder" << notRegular;
    QTest::addRow("a device") << "/dev/null" << notRegular;
    // Our own descriptor of a pipe whose reader is gone: opened by its name, it
    // would wait for a reader.
    QTest::addRow("a pipe through our descriptor") << "descriptor" << notRegular;
}

// As on the command line: a file target that would be refused is refused as the
// print button is pressed, with the name and the reason, and the dialog stays
// open for another name. Nothing waits on a pipe, and nothing in the folder is
// made or removed: a link that names no file stays a link, and no file appears
// where it points.
void TestHelpAndPrinting::printDialogRefusesWhatTheFileCannotBe()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    QVERIFY(QFile::link(QStringLiteral("gone.pdf"), dir.filePath(QStringLiteral("link.pdf"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const auto listing = [&dir] {
        QStringList entries;
        for (const QFileInfo& entry : QDir(dir.path())
                 .entryInfoList(
                     QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            struct stat status {};
            ::lstat(QFile::encodeName(entry.filePath()).constData(), &status);
            entries << entry.fileName() + QLatin1Char(' ') + QString::number(status.st_mode, 8);
        }
        return entries;
    };
    const QStringList before = listing();
    int ends[2] = { -1, -1 };
    QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const auto closeWriteEnd = qScopeGuard([&ends] { ::close(ends[1]); });
    const QString path = target == QLatin1String("descriptor")
        ? QStringLiteral("/proc/self/fd/%1").arg(ends[1])
        : QDir::isAbsolutePath(target) ? target
                                       : dir.filePath(target);

    // Should the dialog open the pipe after all, a reader comes after a while, so
    // that the test ends and says so.
    std::mutex lock;
    std::condition_variable over;
    bool finished = false;
    std::atomic<bool> waitedOnThePipe { false };
    std::thread rescue([&] {
        std::unique_lock<std::mutex> held(lock);
        if (over.wait_for(held, std::chrono::seconds(20), [&finished] { return finished; }))
            return;
        waitedOnThePipe = true;
        const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        over.wait(held, [&finished] { return finished; });
        if (reader >= 0)
            ::close(reader);
    });

    int stage = 0;
    int ticks = 0;
    QString message;
    bool stillOpen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (++ticks > 500 && dialog) {
            dialog->reject();
            return;
        }
        if (!dialog || !dialog->isVisible())
            return;
        const bool printDialog = dialog->objectName() == QLatin1String("CardPrintDialog");
        if (stage == 0 && printDialog) {
            auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
            const int file = printers ? printers->findText(QStringLiteral("PDF"), Qt::MatchContains) : -1;
            if (file < 0) {
                dialog->reject();
                return;
            }
            printers->setCurrentIndex(file);
            dialog->findChild<QLineEdit*>(QStringLiteral("filename"))->setText(path);
            stage = 1;
            // Pressed once this tick is over: a timer does not come again while
            // its tick runs, and the press may open a message box.
            QPushButton* print = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            QTimer::singleShot(0, print, [print] { QTest::mouseClick(print, Qt::LeftButton); });
        } else if (stage == 1 && !printDialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                message = box->text();
            stage = 2;
            dialog->accept();
        } else if (stage == 2 && printDialog) {
            stillOpen = true;
            stage = 3;
            dialog->reject();
        }
    });
    timer.start();
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    timer.stop();
    {
        const std::lock_guard<std::mutex> held(lock);
        finished = true;
    }
    over.notify_all();
    rescue.join();

    if (stage == 0)
        QSKIP("the print dialog offers no PDF file here");
    QVERIFY2(!waitedOnThePipe, "the dialog waited for a reader of the pipe");
    QCOMPARE(message, QStringLiteral("「%1」には書き込めません。\n%2").arg(path, reason));
    QVERIFY(stillOpen);
    QVERIFY(m_desktop->failures.isEmpty());
    QCOMPARE(listing(), before);
}

// Ctrl+P, 999 copies of the seven number cards, one a sheet, with the performer's
// page, to `target` (the private printer, or a file), and 中止 as soon as the
// progress shows. Gives what the progress showed then.
TestHelpAndPrinting::Stopped TestHelpAndPrinting::stopALongJob(const QString& target)
{
    Stopped stopped;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
            if (!progress->isVisible() || !stopped.title.isEmpty())
                return;
            stopped.title = progress->windowTitle();
            stopped.words = progress->labelText();
            if (auto* bar = progress->findChild<QProgressBar*>())
                stopped.bar = bar->text();
            auto* stop = progress->findChild<QPushButton*>();
            stopped.stop = stop ? stop->text() : QString();
            if (stop)
                QTest::mouseClick(stop, Qt::LeftButton);
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (stopped.accepted || !dialog || !dialog->isVisible())
            return;
        stopped.accepted = true;
        auto* printers = inDialog<QComboBox>(dialog, "printers");
        if (target == privatePrinter()) {
            printers->setCurrentIndex(printers->findText(target, Qt::MatchExactly));
        } else {
            printers->setCurrentIndex(printers->findText(QStringLiteral("PDF"), Qt::MatchContains));
            inDialog<QLineEdit>(dialog, "filename")->setText(target);
        }
        chooseCards(dialog, { "cards7", "numberCards", "perSheet1" }, { "performerPage" });
        inDialog<QRadioButton>(dialog, "printAll")->setChecked(true);
        inDialog<QCheckBox>(dialog, "collate")->setChecked(true);
        // Far longer than a moment on any machine.
        inDialog<QSpinBox>(dialog, "copies")->setValue(999);
        dialog->accept();
    });
    timer.start();
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
    timer.stop();
    return stopped;
}

// A job that takes a while shows how far it has come, in copies and sheets, with
// 中止; stopped, it leaves the old file as it was and nothing beside it, and is no
// failure to report.
void TestHelpAndPrinting::printDialogStopsALongJob()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const QByteArray& bytes = olderCards();
    QVERIFY(writeOlderCards(pdf));
    QFile old(pdf);

    const Stopped stopped = stopALongJob(pdf);
    QVERIFY(stopped.accepted);
    QCOMPARE(stopped.title, QStringLiteral("カードを印刷"));
    QCOMPARE(stopped.stop, QStringLiteral("中止"));
    // Seven sheets a copy and the performer's page once: 6994 sheets.
    QVERIFY2(QRegularExpression(QStringLiteral("\\n\\d{1,3} / 999 ぶ$")).match(stopped.words).hasMatch(),
        qPrintable(stopped.words));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{1,4} / 6994 まい$")).match(stopped.bar).hasMatch(),
        qPrintable(stopped.bar));
    QVERIFY2(m_desktop->failures.isEmpty(), qPrintable(m_desktop->failures.join(QLatin1Char('\n'))));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), bytes);
    old.close();
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral("cards.pdf") });
}

// The same to a real printer queue: stopped while it is drawn, the job never
// reaches the queue, which holds no job more, finished, cancelled or waiting; and
// nothing is reported, since the user stopped it.
void TestHelpAndPrinting::printerQueueGetsNothingFromAStoppedJob()
{
    if (privatePrinter().isEmpty())
        QSKIP("no private printer queue (tests/printer_queue.sh sets one up)");
    const QStringList before = queueJobs();
    const Stopped stopped = stopALongJob(privatePrinter());
    QVERIFY(stopped.accepted);
    QCOMPARE(stopped.stop, QStringLiteral("中止"));
    QVERIFY2(m_desktop->failures.isEmpty(), qPrintable(m_desktop->failures.join(QLatin1Char('\n'))));
    // A job is made at the queue before this returns, or not at all.
    QCOMPARE(queueJobs(), before);

    // And the queue still takes the next job, whole.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    const QString job = printToPrivatePrinter([](QDialog* dialog) {
        setCopiesOrderAndRange(dialog, 1, true, false, 0, 0);
        chooseCards(dialog, {}, { "performerPage" });
    });
    QVERIFY2(!job.isEmpty(), "no job reached the printer");
    QCOMPARE(pageHeads(job), (QStringList { "壱", "弐", "参", "四", "五", "notes" }));
    QCOMPARE(queueJobs().size(), before.size() + 1);
}

// Stopped while it is sent, the job the queue has begun is cancelled there before
// a sheet of it is printed: the queue lists it among the finished ones, and the
// printer never gets it. The stop comes after the first block of the document.
void TestHelpAndPrinting::printerQueueCancelsAJobStoppedOnItsWay()
{
    if (privatePrinter().isEmpty())
        QSKIP("no private printer queue (tests/printer_queue.sh sets one up)");
    suujimikke::CardPrintChoices choices;
    choices.cardCount = 7;
    const QByteArray pdf = QFile::encodeName(m_data->root() + QStringLiteral("/sent.pdf"));
    QVERIFY(!suujimikke::writeCardsPdf(pdf, choices).failed());
    QVERIFY2(QFileInfo(QFile::decodeName(pdf)).size() > 2 * 64 * 1024, "the document goes in one block");
    const QStringList landedBefore = landedJobNames();
    int told = 0;
    const suujimikke::PrinterJobResult result = suujimikke::sendToPrinter(
        privatePrinter(), pdf, QStringLiteral("stopped on its way"), choices, [&told](qint64, qint64) {
            ++told;
            return false;
        });
    QCOMPARE(told, 1);
    QVERIFY(result.stopped);
    QCOMPARE(result.failure, QString());
    QVERIFY(result.job > 0);
    // Cancelled is a state a job never leaves: its backend can run no more.
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(
        CUPS_HTTP_DEFAULT, &jobs, privatePrinter().toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    const auto freeJobs = qScopeGuard([&] { cupsFreeJobs(count, jobs); });
    const cups_job_t* job = std::find_if(jobs, jobs + std::max(count, 0),
        [&result](const cups_job_t& listed) { return listed.id == result.job; });
    QVERIFY2(job != jobs + std::max(count, 0), "the queue does not know the job");
    QCOMPARE(int(job->state), int(IPP_JSTATE_CANCELED));
    QCOMPARE(landedJobNames(), landedBefore);
}

// A queue that takes no job says so, and the teacher is told, not shown a print
// that went nowhere.
void TestHelpAndPrinting::printerQueueThatRefusesIsReported()
{
    if (privatePrinter().isEmpty())
        QSKIP("no private printer queue (tests/printer_queue.sh sets one up)");
    QCOMPARE(QProcess::execute(QStringLiteral("cupsreject"), { privatePrinter() }), 0);
    const auto acceptAgain
        = qScopeGuard([] { QProcess::execute(QStringLiteral("cupsaccept"), { privatePrinter() }); });
    const QStringList before = queueJobs();
    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [](QDialog* dialog) {
            auto* printers = inDialog<QComboBox>(dialog, "printers");
            printers->setCurrentIndex(printers->findText(privatePrinter(), Qt::MatchExactly));
            setCopiesOrderAndRange(dialog, 1, true, false, 0, 0);
            dialog->accept();
        });
    QCOMPARE(m_desktop->failures.size(), 1);
    QVERIFY2(m_desktop->failures[0].contains(
                 QStringLiteral("プリンター「%1」に送れませんでした。").arg(privatePrinter())),
        qPrintable(m_desktop->failures[0]));
    QCOMPARE(queueJobs(), before);
}

// Where the cards went is offered again at every opening while the program runs:
// the file's entry and its name, a new name once one was chosen, and a dialog
// cancelled changes nothing.
void TestHelpAndPrinting::printDialogKeepsTheTargetThroughOpenings()
{
    const QString first = printToFile([](QDialog*) { });
    QVERIFY(!first.isEmpty());
    const QString second = m_data->root() + QStringLiteral("/second.pdf");
    const QString fileEntry = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
    // Each opening: what it shows, then a new name and print, or cancel.
    const QList<std::pair<QString, bool>> openings { { first, true }, { second, false }, { second, false } };
    for (const auto& [expected, printAnother] : openings) {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QString shownFile;
        QString shownTarget;
        withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
            [&, printAnother = printAnother](QDialog* dialog) {
                shownFile = inDialog<QLineEdit>(dialog, "filename")->text();
                shownTarget = inDialog<QComboBox>(dialog, "printers")->currentText();
                if (!printAnother) {
                    dialog->reject();
                    return;
                }
                inDialog<QLineEdit>(dialog, "filename")->setText(second);
                dialog->accept();
            });
        QCOMPARE(shownTarget, fileEntry);
        QCOMPARE(shownFile, expected);
    }
    QVERIFY(QFileInfo::exists(second));
    QVERIFY(m_desktop->failures.isEmpty());
}

// File, printer, file again, through a real printer queue: each opening offers
// where the cards went last, the file's name (kept through the printer's turn,
// for when the file is chosen again) and the last choices of our tab. The
// printer's turn reaches the printer alone, with the set chosen then.
void TestHelpAndPrinting::printDialogKeepsTheTargetThroughAPrinter()
{
    if (privatePrinter().isEmpty())
        QSKIP("no private printer queue (tests/printer_queue.sh sets one up)");
    const QString first = m_data->root() + QStringLiteral("/first.pdf");
    const QString second = m_data->root() + QStringLiteral("/second.pdf");
    const QString fileEntry = QStringLiteral("PDF");
    struct Opening
    {
        QStringList shown; // the target, the file's name and our tab's checked choices; not looked at first
        QString target; // a file, the printer, or nothing to cancel
        QStringList choose;
        QStringList pages;
    };
    const QList<Opening> openings {
        { {}, first, { "cards6", "dotCards" }, { "壱", "弐", "参", "四", "五", "六", "notes" } },
        { { fileEntry, first, "cards6", "dotCards" }, privatePrinter(), { "cards7" },
            { "壱", "弐", "参", "四", "五", "六", "七", "notes" } },
        { { privatePrinter(), first, "cards7", "dotCards" }, second, { "cards5", "numberCards" },
            { "壱", "弐", "参", "四", "五", "notes" } },
        { { fileEntry, second, "cards5", "numberCards" }, {}, {}, {} },
    };
    QByteArray firstBytes;
    for (const Opening& opening : openings) {
        const QStringList jobsBefore = landedJobNames();
        QStringList shown;
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
            [&](QDialog* dialog) {
                // Qt's words for the file entry are Japanese once the dialog has been
                // opened.
                const QString fileWords = QCoreApplication::translate("QPrintDialog", "Print to File (PDF)");
                auto* printers = inDialog<QComboBox>(dialog, "printers");
                auto* fileName = inDialog<QLineEdit>(dialog, "filename");
                shown << (printers->currentText() == fileWords ? fileEntry : printers->currentText())
                      << fileName->text();
                for (const char* name : { "cards5", "cards6", "cards7", "numberCards", "dotCards" }) {
                    if (inDialog<QRadioButton>(dialog, name)->isChecked())
                        shown << QLatin1String(name);
                }
                if (opening.target.isEmpty()) {
                    dialog->reject();
                    return;
                }
                const bool toFile = opening.target != privatePrinter();
                printers->setCurrentIndex(printers->findText(toFile ? fileWords : privatePrinter()));
                if (toFile)
                    fileName->setText(opening.target);
                for (const QString& name : opening.choose)
                    inDialog<QRadioButton>(dialog, qPrintable(name))->setChecked(true);
                dialog->accept();
            });
        if (!opening.shown.isEmpty())
            QCOMPARE(shown, opening.shown);
        if (opening.target == privatePrinter()) {
            const QString job = nextLandedJob(jobsBefore);
            QVERIFY2(!job.isEmpty(), "no job reached the printer");
            QCOMPARE(pageHeads(job), opening.pages);
        } else if (!opening.target.isEmpty()) {
            QCOMPARE(pageHeads(opening.target), opening.pages);
        }
        QFile firstFile(first);
        QVERIFY(firstFile.open(QIODevice::ReadOnly));
        if (firstBytes.isEmpty())
            firstBytes = firstFile.readAll();
        else
            QCOMPARE(firstFile.readAll(), firstBytes);
        // No job but the printer's: one in all.
        QCOMPARE(landedJobNames().size(), jobsBefore.size() + (opening.target == privatePrinter() ? 1 : 0));
    }
    QCOMPARE(QDir(m_data->root()).entryList({ QStringLiteral("*.pdf") }, QDir::Files),
        (QStringList { "first.pdf", "second.pdf" }));
    QVERIFY(m_desktop->failures.isEmpty());
}

void TestHelpAndPrinting::printerQueueGetsTheDialogsCopiesOrderAndRange_data()
{
    if (privatePrinter().isEmpty())
        QSKIP("no private printer queue (tests/printer_queue.sh sets one up)");
    printDialogHonoursCopiesOrderAndRange_data();
}

// Through a real printer queue, the job that reaches the printer has the pages in
// the order the dialog asked for, and asks the printer for one copy of each, in
// the order sent: a printer that made copies or cut and reversed the run itself
// would do it a second time.
void TestHelpAndPrinting::printerQueueGetsTheDialogsCopiesOrderAndRange()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, reverse);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, pages);
    QFETCH(bool, rulesAndKey);
    const QString job = printToPrivatePrinter([&](QDialog* dialog) {
        setCopiesOrderAndRange(dialog, copies, collate, reverse, from, to, rulesAndKey);
    });
    QVERIFY2(!job.isEmpty(), "no job reached the printer");
    QVERIFY(m_desktop->failures.isEmpty());
    QCOMPARE(pageHeads(job), pages);
    QCOMPARE(jobAsked(job, QStringLiteral("copies")), QStringLiteral("1"));
    const QString options = jobAsked(job, QStringLiteral("options"));
    QMap<QString, QString> asked;
    for (const QString& option : options.split(QLatin1Char(' ')))
        asked.insert(option.section(QLatin1Char('='), 0, 0), option.section(QLatin1Char('='), 1));
    QVERIFY2(!asked.contains(QStringLiteral("page-ranges")), qPrintable(options));
    QVERIFY2(!asked.contains(QStringLiteral("page-set")), qPrintable(options));
    QCOMPARE(asked.value(QStringLiteral("outputorder"), QStringLiteral("normal")), QStringLiteral("normal"));
    QCOMPARE(asked.value(QStringLiteral("sides"), QStringLiteral("one-sided")), QStringLiteral("one-sided"));
    QCOMPARE(asked.value(QStringLiteral("number-up"), QStringLiteral("1")), QStringLiteral("1"));
}

void TestHelpAndPrinting::contextMenuOffersBoth_data()
{
    QTest::addColumn<QString>("on");
    QTest::addRow("window surface") << "Form1_surface";
    QTest::addRow("a card's cell") << "Picture14(0)";
    QTest::addRow("result box") << "Picture100";
}

void TestHelpAndPrinting::contextMenuOffersBoth()
{
    QFETCH(QString, on);
    QMenu* menu = rightClick(on);
    QVERIFY(menu);
    QStringList captions;
    for (const QAction* action : menu->actions())
        captions << action->text();
    QCOMPARE(captions,
        (QStringList { QStringLiteral("あそびかたと たねあかし (F1)"),
            QStringLiteral("カードを印刷… (Ctrl+P)"), QStringLiteral("印刷プレビュー…"),
            QStringLiteral("まどの おおきさ（つぎに ひらく ときから）") }));

    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    QVERIFY(m_window->helpWindow());
    QVERIFY(QTest::qWaitForWindowExposed(m_window->helpWindow()));
    m_window->helpWindow()->close();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

    menu = rightClick(on);
    QVERIFY(menu);
    const QString title = withModalDialog(
        [menu] {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[1]).center());
        },
        [](QDialog* dialog) { dialog->reject(); });
    QCOMPARE(title, QStringLiteral("カードを印刷"));

    // The preview, and from its 「印刷…」 the print dialog.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    menu = rightClick(on);
    QVERIFY(menu);
    QStringList titles;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&titles] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || titles.contains(dialog->windowTitle()))
            return;
        titles << dialog->windowTitle();
        if (auto* print = dialog->findChild<QAction*>(QStringLiteral("PreviewPrint")))
            print->trigger();
        else
            dialog->reject();
    });
    timer.start();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[2]).center());
    timer.stop();
    QCOMPARE(titles.size(), 2);
    QVERIFY2(titles[0].startsWith(QStringLiteral("印刷プレビュー")), qPrintable(titles[0]));
    QCOMPARE(titles[1], QStringLiteral("カードを印刷"));
}

// Like every other input of the main window, F1, Ctrl+P and the right click wait
// until the about window is closed.
void TestHelpAndPrinting::nothingWhileTheAboutWindowIsOpen()
{
    m_window->findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
    QPointer<suujimikke::AboutWindow> about = m_window->aboutWindow();
    QVERIFY(about);
    QVERIFY(!m_window->isEnabled());

    const QString title = withModalDialog(
        [this, &about] {
            QTest::keyClick(m_window.get(), Qt::Key_F1);
            QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier);
            QTest::keyClick(about, Qt::Key_F1);
            QTest::keyClick(about, Qt::Key_P, Qt::ControlModifier);
            QVERIFY(!rightClick(QStringLiteral("Form1_surface")));
        },
        [](QDialog* dialog) { dialog->reject(); });
    QCOMPARE(title, QString());
    QVERIFY(!m_window->helpWindow());

    about->close();
    QTRY_VERIFY(!about);
    QVERIFY(m_window->isEnabled());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(m_window->helpWindow());
}

// The help window stays enabled while the about window holds the main window, but
// its Ctrl+P prints nothing until the about window is closed.
void TestHelpAndPrinting::helpWindowPrintsNothingWhileTheAboutWindowIsOpen()
{
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    HelpWindow* help = m_window->helpWindow();
    QVERIFY(help);
    m_window->findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
    QPointer<suujimikke::AboutWindow> about = m_window->aboutWindow();
    QVERIFY(about);

    const auto pressCtrlPInHelp = [help] {
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, Qt::Key_P, Qt::ControlModifier);
    };
    QCOMPARE(withModalDialog(pressCtrlPInHelp, [](QDialog* dialog) { dialog->reject(); }), QString());

    about->close();
    QTRY_VERIFY(!about);
    QVERIFY(!withModalDialog(pressCtrlPInHelp, [](QDialog* dialog) { dialog->reject(); }).isEmpty());
}

// Each is compared with the main window active again, since an inactive window
// hides its focus mark as any window does.
void TestHelpAndPrinting::mainWindowLooksTheSameThroughout()
{
    const QImage before = m_window->grab().toImage();
    const auto activeAgain = [this] {
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    };

    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowExposed(m_window->helpWindow()));
    QVERIFY(activeAgain());
    QCOMPARE(m_window->grab().toImage(), before);
    m_window->helpWindow()->close();
    QVERIFY(activeAgain());
    QCOMPARE(m_window->grab().toImage(), before);

    QMenu* menu = rightClick(QStringLiteral("Form1_surface"));
    QVERIFY(menu);
    QCOMPARE(m_window->grab().toImage(), before);
    menu->close();
    QCOMPARE(m_window->grab().toImage(), before);

    withModalDialog([this] { QTest::keyClick(m_window.get(), Qt::Key_P, Qt::ControlModifier); },
        [](QDialog* dialog) { dialog->reject(); });
    QVERIFY(activeAgain());
    QCOMPARE(m_window->grab().toImage(), before);
}

QTEST_MAIN(TestHelpAndPrinting)
#include "tst_help_and_printing.moc"
