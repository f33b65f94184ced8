// Our two windows own their look: whatever style, palette or general font the
// desktop gives the application, before or after a window is built, every pixel of
// both windows is as under no theme at all; whatever the user's fontconfig settings,
// every pixel of them and of the help window is as without any. And where a window
// opens on a screen too small for its place.
#include "fake_desktop.h"

#include "about_window/about_window.h"
#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "widgets/screen_placement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QProcess>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using suujimikke::AboutWindow;
using suujimikke::HelpWindow;
using suujimikke::MainWindow;

namespace {

// What a themed desktop hands the application.
struct Theme
{
    QString style; // a style by name, or none
    bool dark = false; // a dark colour scheme
    bool largeFont = false; // a large general font of another family
};

QPalette darkPalette()
{
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::ToolTipBase, Qt::black);
    return dark;
}

void applyTheme(const Theme& theme)
{
    if (!theme.style.isEmpty())
        QApplication::setStyle(QStyleFactory::create(theme.style));
    if (theme.dark)
        QApplication::setPalette(darkPalette());
    if (theme.largeFont)
        QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 17, QFont::Bold, true));
}

QImage grabbed(QWidget& window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two grabs differ, for a failure message.
QString firstDifference(const QImage& seen, const QImage& expected)
{
    if (seen.size() != expected.size()) {
        return QStringLiteral("size %1 x %2, not %3 x %4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            if (seen.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("at %1,%2: %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor(seen.pixel(x, y)).name(), QColor(expected.pixel(x, y)).name());
            }
        }
    }
    return QString();
}

// The main window, the help window and the about window as this process draws
// them, opened one after the other as a user would.
QList<QImage> grabThree()
{
    FakeDesktop desktop;
    MainWindow main(desktop);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return {};
    QList<QImage> grabs { grabbed(main) };
    QTest::keyClick(&main, Qt::Key_F1);
    HelpWindow* help = main.helpWindow();
    if (!help || !QTest::qWaitForWindowExposed(help))
        return {};
    grabs << grabbed(*help);
    help->close();
    main.findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
    std::unique_ptr<AboutWindow> about(main.aboutWindow());
    if (!about || !QTest::qWaitForWindowExposed(about.get()))
        return {};
    grabs << grabbed(*about);
    return grabs;
}

const QStringList kThreeNames { QStringLiteral("main"), QStringLiteral("help"), QStringLiteral("about") };

// This test started again with "--grab-windows FOLDER", under another user's
// settings: it saves the three windows there.
int grabWindowsInto(const QString& folder)
{
    const QList<QImage> grabs = grabThree();
    if (grabs.size() != kThreeNames.size())
        return 1;
    for (int i = 0; i < grabs.size(); ++i) {
        if (!grabs[i].save(folder + u'/' + kThreeNames[i] + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(Theme)

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowsIgnoreTheDesktopsTheme_data();
    void windowsIgnoreTheDesktopsTheme();
    void windowsIgnoreTheUsersFontSettings_data();
    void windowsIgnoreTheUsersFontSettings();
    void placementKeepsTheWindowOnScreen_data();
    void placementKeepsTheWindowOnScreen();
    void mainWindowOpensWhollyOnASmallScreen();
    void helpWindowGoesBesideOrClearOfTheCommands_data();
    void helpWindowGoesBesideOrClearOfTheCommands();
    void helpWindowIsSizedToStayClearWhereNotPlaced_data();
    void helpWindowIsSizedToStayClearWhereNotPlaced();

private:
    // Grabs of the main window and of its about window, built under the theme now
    // in force; `themeAfterwards`, when given, is applied once both are shown.
    QPair<QImage, QImage> grabBoth(const Theme* themeAfterwards = nullptr);

    QPalette m_defaultPalette;
    QFont m_defaultFont;
    QPair<QImage, QImage> m_plain;
    QList<QImage> m_three;
};

void TestLook::initTestCase()
{
    m_defaultPalette = QApplication::palette();
    m_defaultFont = QApplication::font();
    m_plain = grabBoth();
    QVERIFY(!m_plain.first.isNull() && !m_plain.second.isNull());
}

void TestLook::cleanup()
{
    // The default style is whatever the platform gave; Fusion stands in for it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(m_defaultPalette);
    QApplication::setFont(m_defaultFont);
}

QPair<QImage, QImage> TestLook::grabBoth(const Theme* themeAfterwards)
{
    FakeDesktop desktop;
    MainWindow main(desktop);
    main.show();
    if (!QTest::qWaitForWindowExposed(&main))
        return {};
    main.findChild<QAction*>(QStringLiteral("Info(0)"))->trigger();
    std::unique_ptr<AboutWindow> about(main.aboutWindow());
    if (!about || !QTest::qWaitForWindowExposed(about.get()))
        return {};
    // A disabled main window looks as an enabled one, so it is grabbed as it is.
    if (themeAfterwards)
        applyTheme(*themeAfterwards);
    return { grabbed(main), grabbed(*about) };
}

void TestLook::windowsIgnoreTheDesktopsTheme_data()
{
    QTest::addColumn<Theme>("theme");
    QTest::addColumn<bool>("afterwards"); // applied once the windows are shown

    const QList<QPair<const char*, Theme>> themes {
        { "another style", Theme { QStringLiteral("Windows"), false, false } },
        { "dark colours", Theme { QString(), true, false } },
        { "large general font", Theme { QString(), false, true } },
        { "all three", Theme { QStringLiteral("Windows"), true, true } },
    };
    for (const auto& [name, theme] : themes) {
        QTest::addRow("%s, before", name) << theme << false;
        QTest::addRow("%s, after", name) << theme << true;
    }
}

void TestLook::windowsIgnoreTheDesktopsTheme()
{
    QFETCH(Theme, theme);
    QFETCH(bool, afterwards);

    if (!afterwards)
        applyTheme(theme);
    const auto [main, about] = grabBoth(afterwards ? &theme : nullptr);
    QVERIFY(!main.isNull() && !about.isNull());
    QVERIFY2(main == m_plain.first,
        qPrintable(QStringLiteral("main window ") + firstDifference(main, m_plain.first)));
    QVERIFY2(about == m_plain.second,
        qPrintable(QStringLiteral("about window ") + firstDifference(about, m_plain.second)));
}

// A user's ~/.config/fontconfig/fonts.conf, read by every program the user starts,
// changes none of our windows' pixels: each row starts this test again with the
// settings in a home of its own and compares the windows it grabs with this
// process's.
void TestLook::windowsIgnoreTheUsersFontSettings_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addRow("none") << QString();
    QTest::addRow("no antialiasing, no hinting")
        << "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
           "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
           "<edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const></edit></match>";
    QTest::addRow("full hinting, coloured subpixels")
        << "<match target=\"font\"><edit name=\"hintstyle\" mode=\"assign\"><const>hintfull</const></edit>"
           "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
           "<edit name=\"lcdfilter\" mode=\"assign\"><const>lcdlight</const></edit></match>";
    QTest::addRow("IPA P Gothic left out, another face in its place")
        << "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>IPAPGothic</string></patelt>"
           "</pattern></rejectfont></selectfont>";
}

void TestLook::windowsIgnoreTheUsersFontSettings()
{
    QFETCH(QString, settings);
    if (m_three.isEmpty())
        m_three = grabThree();
    QCOMPARE(m_three.size(), kThreeNames.size());

    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config/fontconfig")));
    QFile conf(home.filePath(QStringLiteral(".config/fontconfig/fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("<?xml version=\"1.0\"?>\n<fontconfig>" + settings.toUtf8() + "</fontconfig>\n");
    conf.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--grab-windows"), home.path() });
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    for (int i = 0; i < kThreeNames.size(); ++i) {
        const QImage seen = QImage(home.filePath(kThreeNames[i] + QStringLiteral(".png")))
                                .convertToFormat(QImage::Format_RGB32);
        QVERIFY2(seen == m_three[i],
            qPrintable(kThreeNames[i] + QStringLiteral(" window ") + firstDifference(seen, m_three[i])));
    }
}

void TestLook::placementKeepsTheWindowOnScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("placed");

    // The main window's own place on screens of several sizes.
    const QRect main(190, 86, 664, 599);
    QTest::addRow("1920 x 1080: its own place") << main << QRect(0, 0, 1920, 1080) << QPoint(190, 86);
    QTest::addRow("1024 x 768: its own place") << main << QRect(0, 0, 1024, 768) << QPoint(190, 86);
    QTest::addRow("1024 x 600: up just enough") << main << QRect(0, 0, 1024, 600) << QPoint(190, 1);
    QTest::addRow("800 x 600: left and up just enough") << main << QRect(0, 0, 800, 600) << QPoint(136, 1);
    QTest::addRow("640 x 480: top-left corner first") << main << QRect(0, 0, 640, 480) << QPoint(0, 0);
    QTest::addRow("panel at the top") << main << QRect(0, 32, 1024, 568) << QPoint(190, 32);
    QTest::addRow("second screen") << main << QRect(1920, 0, 800, 600) << QPoint(1920, 1);
    QTest::addRow("off the right edge")
        << QRect(700, 100, 401, 120) << QRect(0, 0, 1024, 768) << QPoint(623, 100);
}

void TestLook::placementKeepsTheWindowOnScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, screen);
    QFETCH(QPoint, placed);
    const QRect result = suujimikke::keptOnScreen(window, screen);
    QCOMPARE(result.topLeft(), placed);
    QCOMPARE(result.size(), window.size());
}

// The offscreen platform's screen is 800 pixels wide, too narrow for the main
// window's place: the window opens wholly on it, moved left just enough.
void TestLook::mainWindowOpensWhollyOnASmallScreen()
{
    FakeDesktop desktop;
    MainWindow main(desktop);
    main.moveToOpeningPlace();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QRect screen = main.screen()->availableGeometry();
    QCOMPARE(screen.width(), 800);
    QVERIFY(screen.contains(main.geometry()));
    QCOMPARE(main.geometry().size(), main.size());
    QCOMPARE(main.geometry().right(), screen.right());
}

// Where the help window's frame goes, for the main window at its own place under
// the frames two window managers draw (left, top, right, bottom: openbox 1, 20, 1, 1;
// xfwm4 5, 29, 5, 5) and under none. The main window's inner area, menu bar
// included, is 664 x 595 at (190, 90); the result box and the commands, which the
// help must never cover, span (686, 132) to (830, 660). The help window asks for
// 440 x 700 inside its frame and makes do with 340 x 360.
void TestLook::helpWindowGoesBesideOrClearOfTheCommands_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("placed");

    const QMargins openbox(1, 20, 1, 1);
    const QMargins xfwm4(5, 29, 5, 5);
    const QMargins bare;
    const QRect main(190, 90, 664, 595);
    // Room on the right: beside, as wide as the room allows, from the main window's top.
    QTest::addRow("1280 x 1024, openbox: right, narrowed")
        << main << openbox << QRect(0, 0, 1280, 1024) << QRect(863, 70, 417, 721);
    QTest::addRow("1280 x 1024, xfwm4: right, narrowed")
        << main << xfwm4 << QRect(0, 0, 1280, 1024) << QRect(867, 61, 413, 734);
    QTest::addRow("1280 x 1024, no frames: right")
        << main << bare << QRect(0, 0, 1280, 1024) << QRect(862, 90, 418, 700);
    // As tall as asked, raised to fit a 768-pixel screen.
    QTest::addRow("1366 x 768, openbox: right, raised")
        << main << openbox << QRect(0, 0, 1366, 768) << QRect(863, 47, 442, 721);
    QTest::addRow("1366 x 768, xfwm4: right, raised")
        << main << xfwm4 << QRect(0, 0, 1366, 768) << QRect(867, 34, 450, 734);
    QTest::addRow("1366 x 740, panel below: right, raised more")
        << main << openbox << QRect(0, 0, 1366, 740) << QRect(863, 19, 442, 721);
    // No room either side: over the cards, at the screen's left edge, clear of the
    // result box and the commands.
    QTest::addRow("1024 x 768, openbox: over the cards")
        << main << openbox << QRect(0, 0, 1024, 768) << QRect(0, 47, 442, 721);
    QTest::addRow("1024 x 768, xfwm4: over the cards")
        << main << xfwm4 << QRect(0, 0, 1024, 768) << QRect(0, 34, 450, 734);
    // The main window moved to the right edge: beside it on the left.
    QTest::addRow("1366 x 768, main window at the right edge: left")
        << QRect(700, 90, 664, 595) << openbox << QRect(0, 0, 1366, 768) << QRect(249, 47, 442, 721);
    // A screen lower than the help window: cut to the screen's height.
    QTest::addRow("640 x 480: over the cards, the screen's height")
        << QRect(0, 0, 664, 595) << bare << QRect(0, 0, 640, 480) << QRect(0, 0, 440, 480);
}

void TestLook::helpWindowGoesBesideOrClearOfTheCommands()
{
    QFETCH(QRect, owner);
    QFETCH(QMargins, frame);
    QFETCH(QRect, screen);
    QFETCH(QRect, placed);
    const QSize frames(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect commands
        = QRect(QPoint(686, 132), QPoint(830, 660)).translated(owner.topLeft() - QPoint(190, 90));
    const QRect result = suujimikke::placedBeside(
        owner + frame, commands, QSize(440, 700) + frames, QSize(340, 360) + frames, screen);
    QCOMPARE(result, placed);
    QVERIFY(screen.contains(result));
    QVERIFY(!result.intersects(commands));
}

// The help window's size where the desktop places windows and says nowhere
// (Wayland), in GNOME Shell's work area (below its 32-pixel top bar) and within the
// frames Qt draws there (left, top, right, bottom: Qt 6.4's own 5, 29, 5, 5; Qt
// 6.8's GNOME bar with its shadows, 10, 47, 10, 10). GNOME opens the main window in
// the middle; GNOME 48 the help window in the middle too, GNOME 43 beside it where
// it fits whole, else at the top left: wherever it goes, the result box and the
// commands stay in view.
void TestLook::helpWindowIsSizedToStayClearWhereNotPlaced_data()
{
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("sized");

    const QMargins qt64(5, 29, 5, 5);
    const QMargins qt68(10, 47, 10, 10);
    QTest::addRow("1920 x 1080, Qt 6.8") << qt68 << QRect(0, 32, 1920, 1048) << QSize(312, 757);
    QTest::addRow("1366 x 768, Qt 6.4") << qt64 << QRect(0, 32, 1366, 736) << QSize(312, 734);
    QTest::addRow("1280 x 1024, Qt 6.8") << qt68 << QRect(0, 32, 1280, 992) << QSize(312, 757);
    QTest::addRow("1024 x 768, Qt 6.4") << qt64 << QRect(0, 32, 1024, 736) << QSize(312, 734);
    // A screen lower than the help window: cut to its height.
    QTest::addRow("800 x 600, Qt 6.4") << qt64 << QRect(0, 32, 800, 568) << QSize(312, 568);
}

void TestLook::helpWindowIsSizedToStayClearWhereNotPlaced()
{
    QFETCH(QMargins, frame);
    QFETCH(QRect, available);
    QFETCH(QSize, sized);
    const QSize frames(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize owner = QSize(664, 595) + frames;
    // The result box and the commands, in the main window's frame.
    const QRect commands = QRect(QPoint(496, 42), QPoint(640, 570)).translated(frame.left(), frame.top());
    const QSize size = suujimikke::sizedForUntoldPlace(
        owner, commands.left(), QSize(440, 700) + frames, 260 + frames.width(), available);
    QCOMPARE(size, sized);

    const auto inMiddle = [&](const QSize& window) {
        return QRect(available.topLeft()
                + QPoint(
                    (available.width() - window.width()) / 2, (available.height() - window.height()) / 2),
            window);
    };
    const QRect ownerPlace = inMiddle(owner);
    const QRect clear = commands.translated(ownerPlace.topLeft());
    QVERIFY(!inMiddle(size).intersects(clear));
    QVERIFY(!QRect(available.topLeft(), size).intersects(clear));
}

// QTEST_MAIN's application, with the child's way in.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 3 && qstrcmp(argv[1], "--grab-windows") == 0)
        return grabWindowsInto(QFile::decodeName(argv[2]));
    TestLook test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_look.moc"
