#include "main_window_fixture.h"

#include "about_window/about_window.h"
#include "main_window/main_window.h"
#include "pictures/built_in_pictures.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

#include <memory>

using suujimikke::AboutWindow;
using suujimikke::MainWindow;

namespace {

// The link's two colours, 0x00FF0000 and 0x000000FF as 0x00BBGGRR.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Notes whether the main window was enabled at the moments the about window
// disappeared from the screen and was destroyed.
class GoneWatcher : public QObject
{
public:
    GoneWatcher(AboutWindow* about, QWidget* main) : m_window(main)
    {
        about->installEventFilter(this);
        connect(about, &QObject::destroyed, this, [this] {
            destroyed = true;
            enabledWhenDestroyed = m_window->isEnabled();
        });
    }

    bool hidden = false;
    bool enabledWhenHidden = false;
    bool destroyed = false;
    bool enabledWhenDestroyed = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !hidden) {
            hidden = true;
            enabledWhenHidden = m_window->isEnabled();
        }
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

class TestAboutWindow : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void cleanup();

    void menuDisablesMainWindowAndOpensOneAboutWindow();
    void mainWindowTakesNoInputWhileOpen();
    void windowIsAFixedToolDialog();
    void controlsStandWhereTheLayoutPutsThem_data();
    void controlsStandWhereTheLayoutPutsThem();
    void controlsShowTheirContents();
    void textsFitTheirControls_data();
    void textsFitTheirControls();

    void everyCloseEnablesMainWindowFirst_data();
    void everyCloseEnablesMainWindowFirst();
    void escapeLeavesItOpen_data();
    void escapeLeavesItOpen();
    void keyboardReachesOKAndTheLink();

    void linkColourFollowsThePointer_data();
    void linkColourFollowsThePointer();
    void linkOpensTheAddressOnEachClick();
    void failingBrowserIsReportedAndNothingEnds();
    void reopeningStartsAfreshWithTheLinkBlue();

    void enterRightAfterOpeningClosesIt();
    void hasNoTaskBarButton();
    void minimisedAndRestoredWithTheMainWindow_data();
    void minimisedAndRestoredWithTheMainWindow();
    void isTiedToTheMainWindow();
    void aClickOnTheMainWindowGivesTheKeyboardBack();
    void headsItselfWhereTheDesktopLeavesItTheTitleBar();
    void comesBackWhenTheMainWindowTakesTheKeyboard();
    void keyOnTheMainWindowReachesTheAboutWindow();

private:
    QList<AboutWindow*> aboutWindows() const;
    AboutWindow* openAbout();
    template<typename T = QWidget> T* control(AboutWindow* about, const QString& name) const
    {
        T* found = about->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    // Moves the pointer, or clicks, through the window system at a point of a control.
    void moveOver(AboutWindow* about, const QString& name, QPoint at);
    void clickOn(AboutWindow* about, const QString& name, QPoint at);
    static void flushDeletes();
};

void TestAboutWindow::cleanup()
{
    for (AboutWindow* about : aboutWindows())
        delete about;
    closeWindow();
}

void TestAboutWindow::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<AboutWindow*> TestAboutWindow::aboutWindows() const
{
    flushDeletes();
    QList<AboutWindow*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<AboutWindow*>(widget))
            found << about;
    }
    return found;
}

AboutWindow* TestAboutWindow::openAbout()
{
    QMenuBar* bar = m_window->menuBar();
    auto* info = m_window->findChild<QAction*>(QStringLiteral("Info(0)"));
    if (!info)
        qFatal("no menu item Info(0)");
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(info).center());
    const QList<AboutWindow*> open = aboutWindows();
    if (open.size() != 1)
        return nullptr;
    AboutWindow* about = open.first();
    if (!QTest::qWaitForWindowActive(about))
        return nullptr;
    // The pointer starts on a spot of the panel that changes nothing, wherever the
    // last test left it.
    moveOver(about, QStringLiteral("Picture1"), QPoint(5, 110));
    return about;
}

void TestAboutWindow::moveOver(AboutWindow* about, const QString& name, QPoint at)
{
    const QPoint inWindow = control(about, name)->mapTo(about, at);
    QTest::mouseMove(about->windowHandle(), inWindow);
}

void TestAboutWindow::clickOn(AboutWindow* about, const QString& name, QPoint at)
{
    const QPoint inWindow = control(about, name)->mapTo(about, at);
    QTest::mouseClick(about->windowHandle(), Qt::LeftButton, {}, inWindow);
}

void TestAboutWindow::menuDisablesMainWindowAndOpensOneAboutWindow()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!m_window->isEnabled());
    QCOMPARE(m_window->aboutWindow(), about);
    // Its own window, owned by nobody, made to stay above the others.
    QCOMPARE(about->parentWidget(), nullptr);
    QCOMPARE(m_desktop->keptAbove, QStringList { QStringLiteral("Form2") });
    // Opened over the middle of the main window.
    QVERIFY((about->geometry().center() - m_window->geometry().center()).manhattanLength() <= 1);

    // The menu of the disabled main window opens no second one.
    QMenuBar* bar = m_window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
        bar->actionGeometry(m_window->findChild<QAction*>(QStringLiteral("Info(0)"))).center());
    QCOMPARE(aboutWindows().size(), 1);
    QCOMPARE(m_desktop->keptAbove.size(), 1);
}

void TestAboutWindow::mainWindowTakesNoInputWhileOpen()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);

    // A search on a fresh main window would beep; while the about window is open
    // the click does nothing.
    auto* search = m_window->findChild<QPushButton*>(QStringLiteral("Tansaku"));
    QVERIFY(search);
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(m_desktop->beeps, 0);

    QCloseEvent close;
    QApplication::sendEvent(m_window.get(), &close);
    QVERIFY(!close.isAccepted());
    QVERIFY(m_window->isVisible());

    QTest::mouseClick(control<QPushButton>(about, QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(aboutWindows().isEmpty());
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(m_desktop->beeps, 1);
}

void TestAboutWindow::windowIsAFixedToolDialog()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    QCOMPARE(about->windowTitle(), QStringLiteral("バージョン情報"));
    QCOMPARE(about->size(), QSize(401, 120));
    QCOMPARE(about->minimumSize(), QSize(401, 120));
    QCOMPARE(about->maximumSize(), QSize(401, 120));
    const Qt::WindowFlags flags = about->windowFlags();
    // A tool window gets no task-bar button.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(about->testAttribute(Qt::WA_DeleteOnClose));
}

// Pixel places inside each control's parent, worked out by hand from the twips of
// the layout.
void TestAboutWindow::controlsStandWhereTheLayoutPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("parent");

    // One pixel more than the window is high: its lowest row is hidden.
    QTest::addRow("Picture1") << "Picture1" << QRect(0, 0, 401, 121) << "Form2";
    // Children of the panel sit inside its two-pixel sunken border.
    QTest::addRow("Picture3") << "Picture3" << QRect(18, 10, 33, 33) << "Picture1";
    QTest::addRow("Picture2") << "Picture2" << QRect(82, 10, 185, 33) << "Picture1";
    QTest::addRow("Label3") << "Label3" << QRect(282, 26, 49, 17) << "Picture1";
    QTest::addRow("Label2") << "Label2" << QRect(90, 50, 217, 17) << "Picture1";
    QTest::addRow("Line1") << "Line1" << QRect(10, 74, 385, 1) << "Picture1";
    QTest::addRow("Line2") << "Line2" << QRect(10, 75, 385, 1) << "Picture1";
    QTest::addRow("Frame1") << "Frame1" << QRect(58, 82, 241, 33) << "Picture1";
    QTest::addRow("Label1") << "Label1" << QRect(32, 8, 193, 17) << "Frame1";
    QTest::addRow("Command1") << "Command1" << QRect(314, 87, 73, 25) << "Picture1";
}

void TestAboutWindow::controlsStandWhereTheLayoutPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, parent);
    AboutWindow* about = openAbout();
    QVERIFY(about);
    QWidget* widget = control(about, name);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), place);
    QVERIFY(widget->isVisible());
}

void TestAboutWindow::controlsShowTheirContents()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    const QColor grey(0xC0, 0xC0, 0xC0);
    for (const char* name : { "Picture1", "Picture3", "Label3", "Label2", "Frame1", "Label1" })
        QCOMPARE(control(about, QString::fromLatin1(name))->palette().color(QPalette::Window), grey);
    QCOMPARE(
        control(about, QStringLiteral("Picture2"))->palette().color(QPalette::Window), QColor(255, 255, 255));

    QCOMPARE(comparable(control<QLabel>(about, QStringLiteral("Picture3"))->pixmap().toImage()),
        comparable(suujimikke::pictures::emblem().toImage()));
    QCOMPARE(comparable(control<QLabel>(about, QStringLiteral("Picture2"))->pixmap().toImage()),
        comparable(suujimikke::pictures::nameBanner().toImage()));

    QCOMPARE(control<QLabel>(about, QStringLiteral("Label3"))->text(), QStringLiteral("Ver 1.03"));
    // The copyright line names the licence the program is given under.
    QVERIFY(control<QLabel>(about, QStringLiteral("Label2"))->text().contains(QStringLiteral("GPL-3.0")));
    auto* ok = control<QPushButton>(about, QStringLiteral("Command1"));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(ok->isDefault());

    // The link: an https address, underlined, with the link cursor, named for a
    // screen reader by the address it opens.
    auto* link = control<QLabel>(about, QStringLiteral("Label1"));
    const QUrl address(link->text());
    QVERIFY(address.isValid());
    QCOMPARE(address.scheme(), QStringLiteral("https"));
    QVERIFY(link->font().underline());
    QCOMPARE(link->font().weight(), QFont::Normal);
    QCOMPARE(link->cursor().shape(), suujimikke::pictures::linkCursor().shape());
    QVERIFY(link->accessibleName().contains(link->text()));
    QVERIFY(link->accessibleName().startsWith(QStringLiteral("ホームページ")));

    // The etched rule: a dark line over a light one.
    const QImage rule = control(about, QStringLiteral("Picture1"))->grab(QRect(10, 74, 385, 2)).toImage();
    QCOMPARE(rule.pixel(100, 0), about->palette().color(QPalette::Dark).rgb());
    QCOMPARE(rule.pixel(100, 1), about->palette().color(QPalette::Light).rgb());
}

// Texts are one line each and must not be cut off by their fixed boxes.
void TestAboutWindow::textsFitTheirControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("Label3") << "Label3";
    QTest::addRow("Label2") << "Label2";
    QTest::addRow("Label1") << "Label1";
}

void TestAboutWindow::textsFitTheirControls()
{
    QFETCH(QString, name);
    AboutWindow* about = openAbout();
    QVERIFY(about);
    auto* label = control<QLabel>(about, name);
    QVERIFY(!label->wordWrap());
    QVERIFY(!label->text().contains(QLatin1Char('\n')));
    const QFontMetrics metrics(label->font());
    QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
    QVERIFY(metrics.height() <= label->height());
}

void TestAboutWindow::everyCloseEnablesMainWindowFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");

    QTest::addRow("OK clicked") << "click OK" << 0 << "";
    QTest::addRow("Return on OK") << "key" << int(Qt::Key_Return) << "Command1";
    QTest::addRow("keypad Enter on OK") << "key" << int(Qt::Key_Enter) << "Command1";
    QTest::addRow("close box") << "close box" << 0 << "";
    QTest::addRow("its own close box") << "own close box" << 0 << "";
    QTest::addRow("close()") << "close" << 0 << "";
}

void TestAboutWindow::everyCloseEnablesMainWindowFirst()
{
    QFETCH(QString, how);
    QFETCH(int, key);
    QFETCH(QString, focus);

    if (how == QLatin1String("own close box"))
        m_desktop->windowSystem = suujimikke::WindowSystem::Wayland;
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    GoneWatcher watcher(about, m_window.get());

    if (how == QLatin1String("click OK")) {
        QTest::mouseClick(control<QPushButton>(about, QStringLiteral("Command1")), Qt::LeftButton);
    } else if (how == QLatin1String("key")) {
        QWidget* target = control(about, focus);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        QTest::keyClick(target, Qt::Key(key), modifiers);
    } else if (how == QLatin1String("own close box")) {
        QTest::mouseClick(control<QPushButton>(about, QStringLiteral("Form2_closeBox")), Qt::LeftButton);
    } else if (how == QLatin1String("close box")) {
        // What the window manager's close box asks of the window.
        about->windowHandle()->close();
    } else {
        QVERIFY(about->close());
    }

    QVERIFY(watcher.hidden);
    QVERIFY(watcher.enabledWhenHidden);
    flushDeletes();
    QVERIFY(about.isNull());
    QVERIFY(watcher.enabledWhenDestroyed);
    QVERIFY(m_window->isEnabled());
    QVERIFY(aboutWindows().isEmpty());
}

void TestAboutWindow::escapeLeavesItOpen_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addRow("on OK") << "Command1";
    QTest::addRow("on the link") << "Label1";
}

void TestAboutWindow::escapeLeavesItOpen()
{
    QFETCH(QString, focus);
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    QWidget* target = control(about, focus);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Escape);
    flushDeletes();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!m_window->isEnabled());
}

void TestAboutWindow::keyboardReachesOKAndTheLink()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    // Focus starts on OK, so Enter closes the window as it opens, and Tab goes to
    // the link and back; the pictures, labels and the frame are never among them,
    // so nothing is read twice.
    QCOMPARE(QApplication::focusWidget(), control(about, QStringLiteral("Command1")));
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList { "Label1", "Command1", "Label1" }));
    for (const char* name : { "Picture1", "Picture2", "Picture3", "Label2", "Label3", "Frame1" })
        QCOMPARE(control(about, QLatin1String(name))->focusPolicy(), Qt::NoFocus);

    // The link is one to a screen reader, which presses it as Enter and Space do,
    // and it shows that it has the keyboard.
    QAccessibleInterface* link
        = QAccessible::queryAccessibleInterface(control(about, QStringLiteral("Label1")));
    QCOMPARE(link->role(), QAccessible::Link);
    QVERIFY(link->text(QAccessible::Name).contains(QStringLiteral("https://")));
    const QImage focused = control(about, QStringLiteral("Label1"))->grab().toImage();
    control(about, QStringLiteral("Command1"))->setFocus();
    QVERIFY(control(about, QStringLiteral("Label1"))->grab().toImage() != focused);
    control(about, QStringLiteral("Label1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const QUrl address(QStringLiteral("https://suujimikke.example.jp/"));
    QCOMPARE(m_desktop->opened, (QList<QUrl> { address, address, address }));
    QVERIFY(about->isVisible());
}

// Each row moves the pointer over a list of points, "control:x,y" inside that control.
void TestAboutWindow::linkColourFollowsThePointer_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QColor>("colour");

    QTest::addRow("as it opens") << QStringList {} << kBlue;
    QTest::addRow("onto the link") << QStringList { "Label1:100,8" } << kRed;
    QTest::addRow("onto its first pixel") << QStringList { "Label1:0,0" } << kRed;
    QTest::addRow("link, then left margin") << QStringList { "Label1:2,8", "Frame1:20,16" } << kBlue;
    QTest::addRow("link, then right margin") << QStringList { "Label1:190,8", "Frame1:235,16" } << kBlue;
    QTest::addRow("link, then margin above") << QStringList { "Label1:100,0", "Frame1:130,4" } << kBlue;
    QTest::addRow("link, then margin below") << QStringList { "Label1:100,16", "Frame1:130,28" } << kBlue;
    // A fast jump reports no move over the margin.
    QTest::addRow("jump to the panel") << QStringList { "Label1:100,8", "Picture1:5,110" } << kRed;
    QTest::addRow("jump to OK") << QStringList { "Label1:100,8", "Command1:30,12" } << kRed;
    QTest::addRow("jump to the copyright") << QStringList { "Label1:100,8", "Label2:50,8" } << kRed;
    QTest::addRow("jump, then margin")
        << QStringList { "Label1:100,8", "Picture2:50,10", "Frame1:5,5" } << kBlue;
    QTest::addRow("margin, then link") << QStringList { "Frame1:5,5", "Label1:100,8" } << kRed;
}

void TestAboutWindow::linkColourFollowsThePointer()
{
    QFETCH(QStringList, path);
    QFETCH(QColor, colour);
    AboutWindow* about = openAbout();
    QVERIFY(about);
    for (const QString& step : path) {
        const QStringList parts = step.split(QRegularExpression(QStringLiteral("[:,]")));
        moveOver(about, parts[0], QPoint(parts[1].toInt(), parts[2].toInt()));
    }
    QCOMPARE(control(about, QStringLiteral("Label1"))->palette().color(QPalette::WindowText), colour);
}

void TestAboutWindow::linkOpensTheAddressOnEachClick()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    const QUrl address(control<QLabel>(about, QStringLiteral("Label1"))->text());

    // Clicks on the margin, and a press dragged off the link, open nothing.
    clickOn(about, QStringLiteral("Frame1"), QPoint(5, 5));
    const QPoint onLink = control(about, QStringLiteral("Label1"))->mapTo(about, QPoint(100, 8));
    QTest::mousePress(about->windowHandle(), Qt::LeftButton, {}, onLink);
    QTest::mouseMove(about->windowHandle(), onLink - QPoint(0, 40));
    QTest::mouseRelease(about->windowHandle(), Qt::LeftButton, {}, onLink - QPoint(0, 40));
    QVERIFY(m_desktop->opened.isEmpty());

    clickOn(about, QStringLiteral("Label1"), QPoint(100, 8));
    clickOn(about, QStringLiteral("Label1"), QPoint(10, 4));
    QCOMPARE(m_desktop->opened, (QList<QUrl> { address, address }));
    QVERIFY(m_desktop->failures.isEmpty());
    QVERIFY(about->isVisible());
    QVERIFY(!m_window->isEnabled());
}

void TestAboutWindow::failingBrowserIsReportedAndNothingEnds()
{
    m_desktop->browserWorks = false;
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    const QString address = control<QLabel>(about, QStringLiteral("Label1"))->text();

    clickOn(about, QStringLiteral("Label1"), QPoint(100, 8));
    QCOMPARE(m_desktop->opened.size(), 1);
    QCOMPARE(m_desktop->failures.size(), 1);
    // Said first in kana, for a child, then the reason for a grown-up.
    QVERIFY(m_desktop->failures.first().startsWith(QStringLiteral("ホームページを ひらけなかったよ。")));
    QVERIFY(m_desktop->failures.first().contains(address));
    QVERIFY(m_desktop->failures.first().contains(QStringLiteral("no browser in this test")));
    flushDeletes();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QVERIFY(!m_window->isEnabled());

    // The window still closes as usual afterwards.
    QTest::mouseClick(control<QPushButton>(about, QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(m_window->isEnabled());
}

void TestAboutWindow::reopeningStartsAfreshWithTheLinkBlue()
{
    QPointer<AboutWindow> first = openAbout();
    QVERIFY(first);
    moveOver(first, QStringLiteral("Label1"), QPoint(100, 8));
    QCOMPARE(control(first, QStringLiteral("Label1"))->palette().color(QPalette::WindowText), kRed);
    QTest::mouseClick(control<QPushButton>(first, QStringLiteral("Command1")), Qt::LeftButton);
    flushDeletes();
    QVERIFY(first.isNull());

    AboutWindow* second = openAbout();
    QVERIFY(second);
    QVERIFY(!m_window->isEnabled());
    QCOMPARE(m_desktop->keptAbove.size(), 2);
    auto* link = control<QLabel>(second, QStringLiteral("Label1"));
    QCOMPARE(link->palette().color(QPalette::WindowText), kBlue);
    // What the user sees: the underline is drawn in pure blue, and nothing in red.
    const QImage shown = link->grab().toImage().convertToFormat(QImage::Format_RGB32);
    bool blue = false;
    bool red = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            blue = blue || shown.pixel(x, y) == kBlue.rgb();
            red = red || shown.pixel(x, y) == kRed.rgb();
        }
    }
    QVERIFY(blue);
    QVERIFY(!red);
}

// The keyboard is the about window's as soon as it opens: Enter, typed into
// whichever window has the keyboard, closes it.
void TestAboutWindow::enterRightAfterOpeningClosesIt()
{
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    QCOMPARE(QGuiApplication::focusWindow(), about->windowHandle());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    flushDeletes();
    QVERIFY(about.isNull());
    QVERIFY(m_window->isEnabled());
}

void TestAboutWindow::hasNoTaskBarButton()
{
    QVERIFY(openAbout());
    // Asked for before the window is shown, when the window manager reads it.
    QCOMPARE(m_desktop->keptOffTaskBar, QStringList { QStringLiteral("Form2") });
}

// A minimise request for either window, from its frame or the task bar, takes both
// away; bringing back either brings back both, the about window with the keyboard.
void TestAboutWindow::minimisedAndRestoredWithTheMainWindow_data()
{
    QTest::addColumn<QString>("minimised");
    QTest::addColumn<QString>("restored");
    QTest::addRow("about minimised, main restored") << "about"
                                                    << "main";
    QTest::addRow("about minimised, about restored") << "about"
                                                     << "about";
    QTest::addRow("main minimised, main restored") << "main"
                                                   << "main";
    QTest::addRow("main minimised, about restored") << "main"
                                                    << "about";
}

void TestAboutWindow::minimisedAndRestoredWithTheMainWindow()
{
    QFETCH(QString, minimised);
    QFETCH(QString, restored);
    AboutWindow* about = openAbout();
    QVERIFY(about);
    const auto window = [&](const QString& which) -> QWidget* {
        return which == QLatin1String("about") ? static_cast<QWidget*>(about) : m_window.get();
    };

    window(minimised)->setWindowState(window(minimised)->windowState() | Qt::WindowMinimized);
    QVERIFY(about->isMinimized());
    QVERIFY(m_window->isMinimized());

    window(restored)->setWindowState(window(restored)->windowState() & ~Qt::WindowMinimized);
    QVERIFY(!about->isMinimized());
    QVERIFY(!m_window->isMinimized());
    QVERIFY(QTest::qWaitForWindowActive(about));
    QVERIFY(!m_window->isEnabled());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    QVERIFY(aboutWindows().isEmpty());
    QVERIFY(m_window->isEnabled());
}

// Where the window manager needs it, the about window is a transient of the main
// window, so it hides, shows and lists the two together; no widget owns it, so it
// never shares the main window's disabled state.
void TestAboutWindow::isTiedToTheMainWindow()
{
    AboutWindow* about = openAbout();
    QVERIFY(about);
    QCOMPARE(m_desktop->tied, QStringList { QStringLiteral("Form2 to Form1") });
    QVERIFY(!about->parentWidget());
    QVERIFY(about->isEnabled());
}

// A click on the main window gives it the keyboard under most window managers; the
// keyboard comes back to the about window, so Enter still closes it, and the main
// window still takes no input.
void TestAboutWindow::aClickOnTheMainWindowGivesTheKeyboardBack()
{
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 300));
    QTRY_COMPARE(QGuiApplication::focusWindow(), about->windowHandle());
    QVERIFY(!m_window->isEnabled());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    flushDeletes();
    QVERIFY(about.isNull());
    QVERIFY(m_window->isEnabled());
}

// Where the desktop's title bar would offer minimise and maximise (Qt's own on
// Wayland), the window is frameless and heads itself: its title and a close box
// above the inner area, which shows the very pixels it shows under any other title
// bar, with the same order of focus.
void TestAboutWindow::headsItselfWhereTheDesktopLeavesItTheTitleBar()
{
    AboutWindow* plain = openAbout();
    QVERIFY(plain);
    QVERIFY(!plain->findChild<QWidget*>(QStringLiteral("Form2_titleBar")));
    const QImage inner = comparable(plain->grab().toImage());
    delete plain;

    m_desktop->windowSystem = suujimikke::WindowSystem::Wayland;
    m_window->setEnabled(true);
    AboutWindow* about = openAbout();
    QVERIFY(about);
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about->size(), QSize(401, 150));
    QWidget* titleBar = control(about, QStringLiteral("Form2_titleBar"));
    QCOMPARE(titleBar->geometry(), QRect(0, 0, 401, 30));
    QCOMPARE(titleBar->accessibleName(), QStringLiteral("バージョン じょうほう"));
    // A classic caption: dark blue at its left end while the window has the keyboard.
    QCOMPARE(titleBar->grab().toImage().pixel(0, 15), qRgb(0, 0, 0x80));
    auto* closeBox = control<QPushButton>(about, QStringLiteral("Form2_closeBox"));
    QCOMPARE(closeBox->geometry(), QRect(375, 5, 22, 20));
    QCOMPARE(closeBox->accessibleName(), QStringLiteral("とじる"));
    QCOMPARE(closeBox->focusPolicy(), Qt::NoFocus);
    QCOMPARE(control(about, QStringLiteral("Picture1"))->geometry(), QRect(0, 30, 401, 121));
    QCOMPARE(comparable(about->grab(QRect(0, 30, 401, 120)).toImage()), inner);

    // The keyboard goes round the inner area's controls alone, as before.
    QStringList order;
    QWidget* start = QApplication::focusWidget();
    QWidget* widget = start;
    do {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(about))
            widget = widget->nextInFocusChain();
    } while (widget != start && order.size() < 10);
    QCOMPARE(order, (QStringList { "Command1", "Label1" }));
}

// Where the desktop minimises a window without a word (Wayland), the main window
// taking the keyboard is all the program sees: the about window is shown again, on
// top with the keyboard, and the main window still takes no input.
void TestAboutWindow::comesBackWhenTheMainWindowTakesTheKeyboard()
{
    m_desktop->windowSystem = suujimikke::WindowSystem::Wayland;
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    m_window->activateWindow();
    QTRY_COMPARE(QGuiApplication::focusWindow(), about->windowHandle());
    QVERIFY(about->isVisible());
    QVERIFY(!m_window->isEnabled());
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
    flushDeletes();
    QVERIFY(about.isNull());
    QVERIFY(m_window->isEnabled());
}

// Where the desktop kept the keyboard on the main window all the same (GNOME on
// Wayland, after the shell activated it), a key pressed there goes to the about
// window: Enter closes it, and the main window takes keys again.
void TestAboutWindow::keyOnTheMainWindowReachesTheAboutWindow()
{
    m_desktop->windowSystem = suujimikke::WindowSystem::Wayland;
    QPointer<AboutWindow> about = openAbout();
    QVERIFY(about);
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Return);
    flushDeletes();
    QVERIFY(about.isNull());
    QVERIFY(m_window->isEnabled());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_about_window.moc"
