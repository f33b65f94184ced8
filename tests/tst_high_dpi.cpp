// The windows at every scale a desktop offers (run once for each of 1, 1.25, 1.5,
// 1.75 and 2 through QT_SCALE_FACTOR, on an offscreen screen of 3200 x 1118 device
// pixels): the layout kept in device-independent pixels, each picture from the
// drawing nearest the scale, the sunken border meeting its picture with no gap, the
// help window following its zoom, and how much smaller the main window must be drawn
// to fit a screen, its title bar included.
#include "main_window_fixture.h"

#include "help_window/help_window.h"
#include "main_window/main_window.h"
#include "widgets/window_scale.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <map>
#include <memory>

using suujimikke::MainWindow;

namespace {

// The scale this run draws at, in hundredths.
int scalePercent()
{
    return int(std::lround(qApp->devicePixelRatio() * 100));
}

// What is expected at each scale, written out for the five of them.
template<typename T> T atThisScale(const std::map<int, T>& byScale)
{
    const auto found = byScale.find(scalePercent());
    if (found == byScale.end())
        qFatal("no expectation at a scale of %d %%", scalePercent());
    return found->second;
}

QImage drawing(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

QImage shownIn(const QLabel* box)
{
    return box->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QString colour(QRgb pixel)
{
    return QString::number(pixel & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
}

} // namespace

class TestHighDpi : public MainWindowFixture
{
    Q_OBJECT

private slots:
    void layoutKeepsItsPixels();
    void builtInPicturesFromTheNearestDrawing();
    void resultPictureFromTheNearestDrawing_data();
    void resultPictureFromTheNearestDrawing();
    void borderMeetsPicture_data();
    void borderMeetsPicture();
    void helpWindowFollowsItsZoom();
    void largestScaleThatFits_data();
    void largestScaleThatFits();
    void mainWindowOnThisScreen();
};

void TestHighDpi::layoutKeepsItsPixels()
{
    QCOMPARE(m_window->width(), 664);
    QCOMPARE(control(QStringLiteral("Picture100"))->geometry(), QRect(8, 8, 129, 129));
    QCOMPARE(control(QStringLiteral("Picture14(0)"))->size(), QSize(105, 105));
    QCOMPARE(control(QStringLiteral("Tansaku"))->geometry(), QRect(528, 520, 89, 33));
}

// The double-size drawings from 1.5 up, where they are the nearer; below it the
// natural ones, resampled to the scale.
void TestHighDpi::builtInPicturesFromTheNearestDrawing()
{
    const int scale = atThisScale<int>({ { 100, 1 }, { 125, 1 }, { 150, 2 }, { 175, 2 }, { 200, 2 } });
    const QString suffix = scale == 2 ? QStringLiteral("@2x") : QString();
    const auto builtIn = [&](const QString& name) {
        return drawing(QStringLiteral(":/pictures/%1%2.gif").arg(name, suffix));
    };
    const auto* start = control<QLabel>(QStringLiteral("Picture100"));
    QCOMPARE(start->pixmap().devicePixelRatio(), double(scale));
    QCOMPARE(shownIn(start), builtIn(QStringLiteral("starting")));
    const auto* firstCell = control<QLabel>(QStringLiteral("Picture14(0)"));
    QCOMPARE(firstCell->pixmap().devicePixelRatio(), double(scale));
    QCOMPARE(shownIn(firstCell), builtIn(QStringLiteral("number-1")));

    std::unique_ptr<suujimikke::AboutWindow> about(m_user->openAbout());
    QVERIFY(about);
    QCOMPARE(shownIn(about->findChild<QLabel*>(QStringLiteral("Picture2"))),
        builtIn(QStringLiteral("name-banner")));
    QCOMPARE(
        shownIn(about->findChild<QLabel*>(QStringLiteral("Picture3"))), builtIn(QStringLiteral("emblem")));
}

// The result picture read beside the natural one, and only when it is that
// picture's drawing at twice the size.
void TestHighDpi::resultPictureFromTheNearestDrawing_data()
{
    QTest::addColumn<QString>("doubleFile");
    QTest::addColumn<bool>("doubleShown");
    const bool nearer
        = atThisScale<bool>({ { 100, false }, { 125, false }, { 150, true }, { 175, true }, { 200, true } });
    QTest::addRow("as shipped") << "shipped" << nearer;
    QTest::addRow("double-size drawing missing") << "missing" << false;
    QTest::addRow("double-size drawing of another picture's size") << "natural size" << false;
    QTest::addRow("double-size drawing broken") << "broken" << false;
}

void TestHighDpi::resultPictureFromTheNearestDrawing()
{
    QFETCH(QString, doubleFile);
    QFETCH(bool, doubleShown);
    const QString natural = m_data->file(QStringLiteral("number-d-21.gif"));
    const QString doubled = m_data->file(QStringLiteral("number-d-21@2x.gif"));
    const QImage shippedDouble = drawing(doubled);
    QCOMPARE(shippedDouble.size(), QSize(248, 248));
    if (doubleFile != QLatin1String("shipped"))
        QVERIFY(QFile::remove(doubled));
    if (doubleFile == QLatin1String("natural size"))
        QVERIFY(QFile::copy(natural, doubled));
    if (doubleFile == QLatin1String("broken")) {
        QFile file(doubled);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a, and no more");
    }

    m_user->answer(QStringLiteral("PAPAP"));
    m_user->click(QStringLiteral("Tansaku"));
    const auto* result = control<QLabel>(QStringLiteral("Picture100"));
    QCOMPARE(result->pixmap().devicePixelRatio(), doubleShown ? 2.0 : 1.0);
    QCOMPARE(shownIn(result), doubleShown ? shippedDouble : drawing(natural));
    QCOMPARE(m_desktop->failures, QStringList());
}

// Along the middle of each side, from the box's outer edge in: the border's two
// colours, then at once the picture, without a pixel of the box's own face between.
void TestHighDpi::borderMeetsPicture_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QRgb>("pictureEdge");
    const QRgb red = qRgb(0xFF, 0, 0);
    QTest::addRow("result box") << "Picture100" << red;
    QTest::addRow("first cell") << "Picture14(0)" << red;
    QTest::addRow("last cell") << "Picture1" << red;
}

void TestHighDpi::borderMeetsPicture()
{
    QFETCH(QString, box);
    QFETCH(QRgb, pictureEdge);
    const double scale = m_window->devicePixelRatio();
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* shown = control(box);
    const QRectF device(
        QPointF(shown->mapTo(m_window.get(), QPoint())) * scale, QSizeF(shown->size()) * scale);
    const QPalette palette = shown->palette();
    const QList<QRgb> border { palette.color(QPalette::Dark).rgb(), palette.color(QPalette::Shadow).rgb() };
    const int middleX = int(device.center().x());
    const int middleY = int(device.center().y());
    const struct
    {
        const char* side;
        QPoint start;
        QPoint step;
    } sides[] = { { "left", QPoint(int(std::ceil(device.left())), middleY), QPoint(1, 0) },
        { "top", QPoint(middleX, int(std::ceil(device.top()))), QPoint(0, 1) } };
    for (const auto& side : sides) {
        QPoint at = side.start;
        int borderPixels = 0;
        while (border.contains(shot.pixel(at)) && borderPixels < 10) {
            at += side.step;
            ++borderPixels;
        }
        const QString where = QStringLiteral("%1 side at %2,%3: %4 border pixels, then %5")
                                  .arg(QLatin1String(side.side))
                                  .arg(at.x())
                                  .arg(at.y())
                                  .arg(borderPixels)
                                  .arg(colour(shot.pixel(at)));
        QVERIFY2(std::abs(borderPixels - 2 * scale) <= 1, qPrintable(where));
        QVERIFY2(shot.pixel(at) == pictureEdge, qPrintable(where));
    }
}

// Zoomed in step by step the help window grows with its text, and Ctrl+0 brings it
// back to its size, whatever the scale rounds; one the user resized keeps its size.
void TestHighDpi::helpWindowFollowsItsZoom()
{
    m_window->moveToOpeningPlace();
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    suujimikke::HelpWindow* help = m_window->helpWindow();
    QVERIFY(help && QTest::qWaitForWindowExposed(help));
    const QSize normal = help->size();
    QSize last = normal;
    for (int step = 1; step <= 3; ++step) {
        QTest::keyClick(help, Qt::Key_Plus, Qt::ControlModifier);
        const auto grown = [&] { return help->width() > last.width() || help->height() > last.height(); };
        QTRY_VERIFY2(grown(),
            qPrintable(QStringLiteral("step %1 to %2 %: %3x%4")
                    .arg(step)
                    .arg(help->zoom())
                    .arg(help->width())
                    .arg(help->height())));
        last = help->size();
    }
    QTest::keyClick(help, Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(help->size(), normal);

    const QSize resized = normal - QSize(40, 40);
    help->resize(resized);
    QTRY_COMPARE(help->size(), resized);
    QTest::keyClick(help, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(help->zoom(), 110);
    QTest::qWait(50);
    QCOMPARE(help->size(), resized);
}

// Screens as desktops set them up, the main window 664 x 600 with its menu bar, and
// the scale the window is drawn at so that it fits with its frame; the table's
// rows for this run's scale.
void TestHighDpi::largestScaleThatFits_data()
{
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<bool>("frameScales");
    QTest::addColumn<double>("drawnAt");
    const QMargins openbox(1, 22, 1, 1);
    const QMargins gnome(0, 74, 0, 0);
    struct Row
    {
        const char* name;
        int percent;
        QSize available;
        QMargins frame;
        bool frameScales;
        double drawnAt;
    };
    const Row rows[] = {
        { "1920x1080 with a task bar: fits", 100, { 1920, 1040 }, openbox, false, 1 },
        { "1024x600 netbook with a task bar", 100, { 1024, 576 }, openbox, false, 0.875 },
        { "800x480", 100, { 800, 456 }, openbox, false, 0.625 },
        { "a tiny screen: never below half", 100, { 320, 240 }, openbox, false, 0.5 },
        { "1920x1080: fits", 125, { 1536, 840 }, openbox, false, 1.25 },
        { "1280x720 laptop", 125, { 1024, 566 }, openbox, false, 1.125 },
        { "1920x1080: fits", 150, { 1280, 693 }, openbox, false, 1.5 },
        { "1366x768 with a task bar", 150, { 910, 488 }, openbox, false, 1.125 },
        { "2560x1440: fits", 175, { 1463, 803 }, gnome, false, 1.75 },
        { "1920x1080 under GNOME's title bar", 175, { 1097, 593 }, gnome, false, 1.5 },
        { "3840x2160: fits", 200, { 1920, 1060 }, gnome, false, 2 },
        { "2560x1440 under GNOME: fits", 200, { 1280, 693 }, gnome, false, 2 },
        { "1920x1200 with a task bar", 200, { 960, 580 }, openbox, false, 1.875 },
        { "1920x1080 with a task bar", 200, { 960, 520 }, openbox, false, 1.625 },
        { "1920x1080 on Wayland, the frame drawn by the program", 200, { 960, 540 }, QMargins(8, 62, 8, 8),
            true, 1.625 },
    };
    for (const Row& row : rows) {
        if (row.percent == scalePercent())
            QTest::addRow("%s", row.name) << row.available << row.frame << row.frameScales << row.drawnAt;
    }
}

void TestHighDpi::largestScaleThatFits()
{
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(bool, frameScales);
    QFETCH(double, drawnAt);
    const double ratio = scalePercent() / 100.0;
    const double factor = suujimikke::fittingFactor(QSize(664, 600), frame, available, ratio, frameScales);
    QCOMPARE(ratio * factor, drawnAt);
}

// On this run's screen, 3200 x 1118 device pixels: the scale the program would
// start again at, the frame asked of the desktop only where the window might not
// fit, and where the window opens with that frame.
// The window's height with its menu bar, some 600 pixels, sets the scale.
void TestHighDpi::mainWindowOnThisScreen()
{
    m_window.reset();
    MainWindow window(*m_desktop);
    int asked = 0;
    const suujimikke::FrameAsker askFrame = [&asked](QWindow&) -> std::optional<QMargins> {
        ++asked;
        return QMargins(2, 30, 2, 2);
    };
    const suujimikke::ScreenFit fit = suujimikke::fitOnScreen(window, askFrame);
    // 1086 device pixels down for the window: between 1.75 and 1.875 times it.
    QCOMPARE(fit.factor * scalePercent() / 100.0,
        atThisScale<double>({ { 100, 1 }, { 125, 1.25 }, { 150, 1.5 }, { 175, 1.75 }, { 200, 1.75 } }));
    // At 1.75 the frame of common size may or may not leave room: either way, the
    // frame the desktop tells does.
    const int expectedAsks
        = atThisScale<int>({ { 100, 0 }, { 125, 0 }, { 150, 0 }, { 175, -1 }, { 200, 1 } });
    if (expectedAsks >= 0)
        QCOMPARE(asked, expectedAsks);
    // The frame in pixels of this scale, a device pixel never left out: the told
    // one, else a title bar of common size.
    QCOMPARE(fit.frame,
        atThisScale<QMargins>({ { 100, QMargins(4, 32, 4, 4) }, { 125, QMargins(4, 32, 4, 4) },
            { 150, QMargins(4, 32, 4, 4) }, { 200, QMargins(1, 15, 1, 1) },
            { 175, asked ? QMargins(2, 18, 2, 2) : QMargins(4, 32, 4, 4) } }));
    // Where it fits, it opens with its frame whole on the screen.
    window.moveToOpeningPlace(fit.frame);
    if (fit.factor == 1) {
        const QRect framed = window.geometry().marginsAdded(fit.frame);
        QVERIFY2(window.screen()->availableGeometry().contains(framed),
            qPrintable(QStringLiteral("%1,%2 %3x%4")
                    .arg(framed.x())
                    .arg(framed.y())
                    .arg(framed.width())
                    .arg(framed.height())));
    }
}

QTEST_MAIN(TestHighDpi)
#include "tst_high_dpi.moc"
