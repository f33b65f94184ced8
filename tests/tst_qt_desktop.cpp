// The real desktop's link opener: only web addresses go to the browser, unchanged
// and once; anything else is refused with a reason and starts nothing. Qt's own
// hook for a scheme's handler stands in for the browser. Its announcements: a
// screen reader is told the words, and nothing on the window changes. And what it
// makes of the about window on each desktop.
#include "platform/dialog_treatment.h"
#include "platform/qt_desktop.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(suujimikke::WindowSystem)

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    int shown = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        shown += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

} // namespace

class BrowserStandIn : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& address) { opened << address; }
};

class TestQtDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyWebAddressesReachTheBrowser_data();
    void onlyWebAddressesReachTheBrowser();
    void browserThatDoesNotStartIsReported_data();
    void browserThatDoesNotStartIsReported();
    void announcementIsHeardAndNotSeen();
    void dialogTreatmentOnEachDesktop_data();
    void dialogTreatmentOnEachDesktop();
    void windowHeadedByItselfKeepsOnlyItsKind_data();
    void windowHeadedByItselfKeepsOnlyItsKind();

private:
    BrowserStandIn m_browser;
};

void TestQtDesktop::initTestCase()
{
    for (const char* scheme : { "http", "https", "file", "ftp", "javascript", "mailto", "" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_browser, "open");
}

void TestQtDesktop::cleanupTestCase()
{
    for (const char* scheme : { "http", "https", "file", "ftp", "javascript", "mailto", "" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestQtDesktop::onlyWebAddressesReachTheBrowser_data()
{
    QTest::addColumn<QUrl>("address");
    QTest::addColumn<bool>("opened");

    QTest::addRow("https") << QUrl(QStringLiteral("https://suujimikke.example.jp/")) << true;
    QTest::addRow("http") << QUrl(QStringLiteral("http://suujimikke.example.jp/a?b=c")) << true;
    QTest::addRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    QTest::addRow("ftp") << QUrl(QStringLiteral("ftp://example.jp/")) << false;
    QTest::addRow("script") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
    QTest::addRow("mail") << QUrl(QStringLiteral("mailto:dev@suujimikke.example.jp")) << false;
    QTest::addRow("no scheme") << QUrl(QStringLiteral("suujimikke.example.jp")) << false;
    QTest::addRow("empty") << QUrl() << false;
}

void TestQtDesktop::onlyWebAddressesReachTheBrowser()
{
    QFETCH(QUrl, address);
    QFETCH(bool, opened);

    // With no desktop opener on the path, Qt finds the browser itself.
    QTemporaryDir noOpener;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(noOpener.path()));
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    m_browser.opened.clear();
    suujimikke::QtDesktop desktop;
    QStringList errors;
    desktop.openAddress(address, [&](const QString& error) { errors << error; });
    QCOMPARE(m_browser.opened, opened ? QList<QUrl> { address } : QList<QUrl> {});
    QCOMPARE(errors.isEmpty(), opened);
}

void TestQtDesktop::browserThatDoesNotStartIsReported_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("reported");
    QTest::addRow("a browser started") << "exit 0" << false;
    QTest::addRow("no browser found") << "exit 3" << true;
    QTest::addRow("the browser failed") << "exit 4" << true;
    QTest::addRow("the opener killed") << "kill -9 $$" << true;
}

// The desktop's opener tells whether a browser started only as it ends: a failure
// then is reported, where Qt's own services would have called it a success.
void TestQtDesktop::browserThatDoesNotStartIsReported()
{
    QFETCH(QString, ending);
    QFETCH(bool, reported);
    QTemporaryDir folder;
    QFile opener(folder.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$(dirname \"$0\")/opened\"\n%1\n")
            .arg(ending)
            .toUtf8());
    opener.close();
    QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()) + ":/usr/bin:/bin");
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });

    m_browser.opened.clear();
    suujimikke::QtDesktop desktop;
    QStringList errors;
    const QUrl address(QStringLiteral("https://suujimikke.example.jp/?a=1&b=2"));
    desktop.openAddress(address, [&](const QString& error) { errors << error; });
    // The opener has the address, as one argument, and Qt's own services nothing.
    QFile opened(folder.filePath(QStringLiteral("opened")));
    QTRY_VERIFY_WITH_TIMEOUT(opened.exists() && opened.size() > 0, 10000);
    if (reported)
        QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    QCOMPARE(opened.readAll(), address.toEncoded() + "\n");
    QVERIFY(m_browser.opened.isEmpty());
    // Once the opener has ended and is let go, it has said all it will.
    QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 10000);
    QCOMPARE(errors.size(), reported ? 1 : 0);
}

// Orca speaks a notification as it appears, with its name: each announcement
// shows one anew, and nothing of the window changes, its focus included.
void TestQtDesktop::announcementIsHeardAndNotSeen()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt's own announcement reaches only a screen reader that listens");
#endif
    QWidget window;
    window.setObjectName(QStringLiteral("Form1"));
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("探索"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    const QImage before = window.grab().toImage();

    suujimikke::QtDesktop desktop;
    desktop.announce(window, QStringLiteral("21"));
    const QList<QWidget*> notices = window.findChildren<QWidget*>(QStringLiteral("SpokenNotice"));
    QCOMPARE(notices.size(), 1);
    QWidget* notice = notices.first();
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(notice);
    QCOMPARE(heard->role(), QAccessible::Notification);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("21"));
    QVERIFY(notice->isVisible());
    QVERIFY(notice->geometry().isEmpty());
    QCOMPARE(notice->focusPolicy(), Qt::NoFocus);

    // The same words again are said again; other words by the same notice.
    ShowCounter counter;
    notice->installEventFilter(&counter);
    desktop.announce(window, QStringLiteral("21"));
    QCOMPARE(counter.shown, 1);
    desktop.announce(window, QStringLiteral("みつからなかったよ。"));
    QCOMPARE(counter.shown, 2);
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("みつからなかったよ。"));
    QCOMPARE(window.findChildren<QWidget*>(QStringLiteral("SpokenNotice")).size(), 1);

    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(window.grab().toImage(), before);
}

// Every window manager hands the keyboard to a modal dialog of the window it
// activates; Wayland and GNOME Shell leave the title bar to the window, and only
// Wayland hides windows without a word.
void TestQtDesktop::dialogTreatmentOnEachDesktop_data()
{
    using suujimikke::WindowSystem;
    QTest::addColumn<WindowSystem>("system");
    QTest::addColumn<QByteArray>("windowManager");
    // transient, modal, off KWin's switcher, heads itself, hidden untold
    QTest::addColumn<QString>("treatment");

    QTest::addRow("openbox") << WindowSystem::X11 << QByteArray("Openbox") << "transient modal";
    QTest::addRow("xfwm4") << WindowSystem::X11 << QByteArray("Xfwm4") << "transient modal";
    QTest::addRow("metacity") << WindowSystem::X11 << QByteArray("Metacity") << "transient modal";
    QTest::addRow("GNOME Shell on X11")
        << WindowSystem::X11 << QByteArray("GNOME Shell") << "transient modal heads-itself";
    QTest::addRow("Mutter") << WindowSystem::X11 << QByteArray("Mutter") << "transient modal heads-itself";
    QTest::addRow("Cinnamon's Muffin")
        << WindowSystem::X11 << QByteArray("Mutter (Muffin)") << "transient modal";
    QTest::addRow("KWin") << WindowSystem::X11 << QByteArray("KWin") << "transient modal off-switcher";
    QTest::addRow("a name like KWin's") << WindowSystem::X11 << QByteArray("KWin2") << "transient modal";
    QTest::addRow("a window manager we never met")
        << WindowSystem::X11 << QByteArray("dwm") << "transient modal";
    QTest::addRow("no window manager") << WindowSystem::X11 << QByteArray() << "transient modal";
    QTest::addRow("Wayland") << WindowSystem::Wayland << QByteArray()
                             << "transient heads-itself hidden-untold";
    QTest::addRow("offscreen") << WindowSystem::Other << QByteArray() << "";
}

void TestQtDesktop::dialogTreatmentOnEachDesktop()
{
    QFETCH(suujimikke::WindowSystem, system);
    QFETCH(QByteArray, windowManager);
    QFETCH(QString, treatment);

    const suujimikke::DialogTreatment made = suujimikke::dialogTreatment(system, windowManager);
    QStringList got;
    const std::pair<bool, const char*> parts[] = { { made.transient, "transient" }, { made.modal, "modal" },
        { made.offKWinSwitcher, "off-switcher" }, { made.headsItself, "heads-itself" },
        { made.hiddenUntold, "hidden-untold" } };
    for (const auto& [on, name] : parts) {
        if (on)
            got << QString::fromLatin1(name);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), treatment);
}

void TestQtDesktop::windowHeadedByItselfKeepsOnlyItsKind_data()
{
    QTest::addColumn<Qt::WindowFlags>("flags");
    QTest::addColumn<Qt::WindowFlags>("headed");

    QTest::addRow("a tool window kept above") << (Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::WindowStaysOnTopHint) << (Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    QTest::addRow("a dialog with every button") << (Qt::Dialog | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint)
                                                << (Qt::Dialog | Qt::FramelessWindowHint);
    QTest::addRow("already frameless")
        << (Qt::Window | Qt::FramelessWindowHint) << (Qt::Window | Qt::FramelessWindowHint);
}

void TestQtDesktop::windowHeadedByItselfKeepsOnlyItsKind()
{
    QFETCH(Qt::WindowFlags, flags);
    QFETCH(Qt::WindowFlags, headed);
    QCOMPARE(suujimikke::headedByItself(flags), headed);
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qt_desktop.moc"
