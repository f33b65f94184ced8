/*
 * Tests how applicationArguments builds the argument list. Each row of arguments_data gives the
 * program's arguments, whether a command-line action was asked for, and three session strings,
 * together with the list expected back. arguments turns the three strings into a Session, calls
 * the function, and compares the result with the expected list, both as std::string vectors.
 */
#include "startup/platform_choice.h"

#include <QStringList>
#include <QTest>

using suujimikke::Session;

namespace {

// Converts each element with toStdString, in order, so QCOMPARE can check the returned vector
// element by element; an empty list gives an empty vector.
std::vector<std::string> toStd(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& item : list)
        result.push_back(item.toStdString());
    return result;
}

} // namespace

// The platform that main() asks Qt for, before the application exists: XWayland
// first in a Wayland session unless the user chose, nothing added elsewhere, and
// no display at all for a command-line action.
class TestPlatformChoice : public QObject
{
    Q_OBJECT
private slots:
    void arguments_data();
    void arguments();
};

void TestPlatformChoice::arguments_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<QString>("qpaPlatform");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QStringList>("expected");

    const QStringList plain { "suujimikke" };
    // What a plain list becomes in a Wayland session: "-platform" and "xcb;wayland" inserted right
    // after the program name.
    const QStringList xcbFirst { "suujimikke", "-platform", "xcb;wayland" };
    QTest::addRow("X11 session") << plain << false << ""
                                 << "x11"
                                 << "" << plain;
    QTest::addRow("no session named") << plain << false << ""
                                      << ""
                                      << "" << plain;
    QTest::addRow("Wayland session") << plain << false << ""
                                     << "wayland"
                                     << "" << xcbFirst;
    // A non-empty Wayland display is enough on its own, with no session type named, to add the
    // option.
    QTest::addRow("Wayland display alone") << plain << false << ""
                                           << ""
                                           << "wayland-0" << xcbFirst;
    QTest::addRow("Wayland, the user's own arguments kept after ours")
        << QStringList { "suujimikke", "-style", "fusion" } << false << ""
        << "wayland"
        << "wayland-0" << QStringList { "suujimikke", "-platform", "xcb;wayland", "-style", "fusion" };
    // A choice already made, through QT_QPA_PLATFORM here or -platform in the next row, leaves the
    // arguments exactly as given.
    QTest::addRow("Wayland, QT_QPA_PLATFORM set") << plain << false << "wayland"
                                                  << "wayland"
                                                  << "wayland-0" << plain;
    QTest::addRow("Wayland, -platform given")
        << QStringList { "suujimikke", "-platform", "wayland" } << false << ""
        << "wayland"
        << "wayland-0" << QStringList { "suujimikke", "-platform", "wayland" };
    // The first element counts as the program name even when it reads "-platform", so it is not a
    // choice, and the option is still inserted after it.
    QTest::addRow("a program named -platform is no choice")
        << QStringList { "-platform" } << false << ""
        << "wayland"
        << "" << QStringList { "-platform", "-platform", "xcb;wayland" };
    // For a command-line action, the result is only the program name plus "-platform offscreen":
    // the user's -platform, --version and QT_QPA_PLATFORM all give way.
    QTest::addRow("command line, offscreen alone, over the user's")
        << QStringList { "suujimikke", "-platform", "xcb", "--version" } << true << "xcb"
        << "wayland"
        << "wayland-0" << QStringList { "suujimikke", "-platform", "offscreen" };
    QTest::addRow("command line in an X11 session")
        << QStringList { "suujimikke", "--help" } << true << ""
        << "x11"
        << "" << QStringList { "suujimikke", "-platform", "offscreen" };
    QTest::addRow("command line, a value that looks like Qt's")
        << QStringList { "suujimikke", "--print-cards", "-reverse" } << true << ""
        << "x11"
        << "" << QStringList { "suujimikke", "-platform", "offscreen" };
}

void TestPlatformChoice::arguments()
{
    QFETCH(QStringList, given);
    QFETCH(bool, commandLine);
    QFETCH(QString, qpaPlatform);
    QFETCH(QString, sessionType);
    QFETCH(QString, waylandDisplay);
    QFETCH(QStringList, expected);

    // The Session fields are filled in this order: platform, session type, display.
    const Session session { qpaPlatform.toStdString(), sessionType.toStdString(),
        waylandDisplay.toStdString() };
    QCOMPARE(suujimikke::applicationArguments(toStd(given), commandLine, session), toStd(expected));
}

// No application object is created, so the function is tested without one.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_platform_choice.moc"
