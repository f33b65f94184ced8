// What the main window offers without a control of its own: the help window on F1,
// the print dialog on Ctrl+P, and a context menu with both; none of it while the
// about window is open, and none of it changes how the main window looks.
#include "data_directory.h"
#include "fake_desktop.h"
#include "main_window_driver.h"

#include "about_window/form2.h"
#include "help_window/help_window.h"
#include "main_window/form1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <sys/resource.h>

#include <functional>
#include <memory>

using suujimikke::Form1;
using suujimikke::HelpWindow;

namespace {

// Runs `act` and, if it opens a modal dialog, hands the dialog to `handle`, which
// closes it; a dialog left open is cancelled after a while so the test goes on.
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
    QTest::qWait(100);
    return title;
}

QString helpText(const HelpWindow* window)
{
    return window->findChild<QTextBrowser*>(QStringLiteral("HelpText"))->toPlainText();
}

} // namespace

class TestHelpAndPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingIsBuiltBeforeItIsAskedFor();
    void f1OpensOneHelpWindowThatEscCloses();
    void helpShowsTheSumOfTheNumberFound_data();
    void helpShowsTheSumOfTheNumberFound();
    void openHelpFollowsEverySearch();
    void ctrlPOpensThePrintDialog();
    void printDialogPrintsTheChosenSetToAFile();
    void printDialogKeepsTheOldFileWhenTheWriteFails();
    void contextMenuOffersBoth_data();
    void contextMenuOffersBoth();
    void nothingWhileTheAboutWindowIsOpen();
    void mainWindowLooksTheSameThroughout();

private:
    template<typename T = QWidget> T* control(const QString& name) const { return m_user->control<T>(name); }
    void answerAndSearch(const QString& answers);
    QMenu* rightClick(const QString& on);
    bool printToFileThroughDialog(const QString& pdf);

    std::unique_ptr<DataDirectory> m_data;
    std::unique_ptr<FakeDesktop> m_desktop;
    std::unique_ptr<Form1> m_window;
    std::unique_ptr<MainWindowDriver> m_user;
};

void TestHelpAndPrinting::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

void TestHelpAndPrinting::init()
{
    m_data = std::make_unique<DataDirectory>();
    m_desktop = std::make_unique<FakeDesktop>();
    m_window = std::make_unique<Form1>(*m_desktop);
    m_user = std::make_unique<MainWindowDriver>(*m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestHelpAndPrinting::cleanup()
{
    m_user.reset();
    m_window.reset();
    m_desktop.reset();
    m_data.reset();
}

// 'P' presses "ある" and 'A' "ない", card 壱 first; then the search.
void TestHelpAndPrinting::answerAndSearch(const QString& answers)
{
    m_user->answer(answers);
    m_user->click(QStringLiteral("Tansaku"));
}

// A right click through the window, as the desktop delivers it, on the named
// control; gives the menu that pops up.
QMenu* TestHelpAndPrinting::rightClick(const QString& on)
{
    QWidget* target = control(on);
    const QPoint place = target->mapTo(m_window.get(), QPoint(target->width() - 3, target->height() - 3));
    QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, place);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void TestHelpAndPrinting::nothingIsBuiltBeforeItIsAskedFor()
{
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
    QCOMPARE(help->windowTitle(), QStringLiteral("遊び方と種明かし"));
    QVERIFY(help->isWindow());
    QCOMPARE(help->windowModality(), Qt::NonModal);
    QVERIFY(m_window->isEnabled());

    // Real text: selectable with the mouse and the keyboard, named for a screen reader.
    auto* text = help->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QCOMPARE(text->accessibleName(), QStringLiteral("遊び方と種明かし"));
    QVERIFY(helpText(help).contains(QStringLiteral("あそびかた")));
    QVERIFY(helpText(help).contains(QStringLiteral("いちばん ちいさい かず")));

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
    const QString text = helpText(m_window->helpWindow());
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
    QVERIFY(!helpText(help).contains(QStringLiteral(" = ")));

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

    // A search made while it is closed shows when it opens again.
    help->close();
    answerAndSearch(QStringLiteral("PAPAP"));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    QVERIFY(help->isVisible());
    QVERIFY(helpText(help).contains(QStringLiteral("21 = 1 + 4 + 16")));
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

// Ctrl+P, the PDF file entry and `pdf` as its name; six cards, ink-saving, Letter;
// OK. False when the dialog offers no PDF file.
bool TestHelpAndPrinting::printToFileThroughDialog(const QString& pdf)
{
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
            auto* options = dialog->findChild<QWidget*>(QStringLiteral("CardPrintOptions"));
            options->findChild<QRadioButton*>(QStringLiteral("cards6"))->setChecked(true);
            options->findChild<QRadioButton*>(QStringLiteral("inkSaving"))->setChecked(true);
            auto* paper = options->findChild<QComboBox*>(QStringLiteral("paper"));
            paper->setCurrentIndex(paper->findText(QStringLiteral("Letter")));
            toFile = true;
            dialog->accept();
        });
    return toFile;
}

// The whole way through the dialog: six cards, ink-saving, Letter, to a PDF file.
void TestHelpAndPrinting::printDialogPrintsTheChosenSetToAFile()
{
    const QString pdf = m_data->root() + QStringLiteral("/from-dialog.pdf");
    QVERIFY(printToFileThroughDialog(pdf));
    QVERIFY(m_desktop->failures.isEmpty());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    QVERIFY(info.waitForFinished());
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("Pages:           7")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("612 x 792 pts")), qPrintable(out));
}

// A write that fails through the dialog (here a file-size limit, as a full disk)
// is reported in Japanese, and the old file keeps every byte; nothing else is left
// in its folder.
void TestHelpAndPrinting::printDialogKeepsTheOldFileWhenTheWriteFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    const QByteArray bytes = QByteArray("%PDF-1.4 an older set of cards\n").repeated(300);
    QFile old(pdf);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(bytes);
    old.close();

    rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small { 4096, limit.rlim_max };
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool toFile = printToFileThroughDialog(pdf);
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
        (QStringList { QStringLiteral("遊び方と種明かし (F1)"), QStringLiteral("カードを印刷… (Ctrl+P)") }));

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
}

// Like every other input of the main window, F1, Ctrl+P and the right click wait
// until the about window is closed.
void TestHelpAndPrinting::nothingWhileTheAboutWindowIsOpen()
{
    m_window->findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
    QPointer<suujimikke::Form2> about = m_window->aboutWindow();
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
