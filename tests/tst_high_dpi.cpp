// On a screen of twice the pixel density (run with QT_SCALE_FACTOR=2) the windows
// keep their layout in device-independent pixels and draw every built-in picture
// from its double-size drawing, pixel for pixel, not scaled up.
#include "fake_desktop.h"
#include "main_window_driver.h"

#include "about_window/about_window.h"
#include "main_window/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using suujimikke::MainWindow;

namespace {

QImage doubleSize(const QString& name)
{
    return QImage(QStringLiteral(":/pictures/%1@2x.gif").arg(name)).convertToFormat(QImage::Format_ARGB32);
}

QImage shownIn(const QLabel* box)
{
    return box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void picturesComeFromTheirDoubleSizeDrawings();
};

void TestHighDpi::picturesComeFromTheirDoubleSizeDrawings()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    FakeDesktop desktop;
    MainWindow window(desktop);
    const MainWindowDriver user(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The layout is unchanged in device-independent pixels.
    QCOMPARE(user.control(QStringLiteral("Picture100"))->geometry(), QRect(8, 8, 129, 129));
    QCOMPARE(user.control(QStringLiteral("Picture14(0)"))->size(), QSize(105, 105));

    const auto* start = user.control<QLabel>(QStringLiteral("Picture100"));
    QCOMPARE(start->pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(shownIn(start), doubleSize(QStringLiteral("starting")));
    const auto* firstCell = user.control<QLabel>(QStringLiteral("Picture14(0)"));
    QCOMPARE(firstCell->pixmap().devicePixelRatio(), 2.0);
    QCOMPARE(shownIn(firstCell), doubleSize(QStringLiteral("number-1")));

    std::unique_ptr<suujimikke::AboutWindow> about(user.openAbout());
    QVERIFY(about);
    const auto* banner = about->findChild<QLabel*>(QStringLiteral("Picture2"));
    QCOMPARE(shownIn(banner), doubleSize(QStringLiteral("name-banner")));
    const auto* emblem = about->findChild<QLabel*>(QStringLiteral("Picture3"));
    QCOMPARE(shownIn(emblem), doubleSize(QStringLiteral("emblem")));
}

QTEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
