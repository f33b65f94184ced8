// Where start-up time and memory go, inside the program: the steps of main() and,
// apart, the pieces of work the main window does while it is built. Every piece is
// measured in a fresh process (it re-runs itself), so each one pays its first-use
// costs as the program does; medians over the rounds.
//
//   bench_startup_phases [ROUNDS]      (needs a display or QT_QPA_PLATFORM)
//
// Time is wall-clock; "heap" is the growth of malloc's bytes in use (mallinfo2)
// across the step, which is where decoded pictures and widgets live.
#include "main_window/main_window.h"
#include "main_window/main_window_layout.h"
#include "pictures/built_in_pictures.h"
#include "platform/qt_desktop.h"
#include "startup/font_list.h"
#include "widgets/fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStyleFactory>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <map>
#include <vector>

namespace {

// One step's figures, printed as "step<TAB>ms<TAB>heap KiB" for the parent to collect.
class Steps
{
public:
    Steps() { begin(); }
    void begin()
    {
        m_heap = mallinfo2().uordblks;
        m_timer.start();
    }
    void end(const char* name)
    {
        const double ms = m_timer.nsecsElapsed() / 1e6;
        const double kib = (double(mallinfo2().uordblks) - double(m_heap)) / 1024.0;
        std::printf("%s\t%.3f\t%.0f\n", name, ms, kib);
        std::fflush(stdout);
        begin();
    }

private:
    QElapsedTimer m_timer;
    size_t m_heap = 0;
};

// Waits until the shown window has been exposed and painted, in one pass.
void waitForFirstPaint(QApplication& app)
{
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    app.installEventFilter(&watch);
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QCoreApplication::processEvents();
    app.removeEventFilter(&watch);
}

// As main.cpp does, with the first paint waited for.
int programSteps(int argc, char* argv[])
{
    QElapsedTimer total;
    total.start();
    Steps steps;
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    suujimikke::useOwnFontList();
    steps.end("program: own font list");
    QApplication app(argc, argv);
    steps.end("program: QApplication");
    suujimikke::QtDesktop desktop;
    suujimikke::MainWindow window(desktop);
    steps.end("program: MainWindow constructor");
    window.moveToOpeningPlace();
    window.show();
    steps.end("program: show");
    waitForFirstPaint(app);
    steps.end("program: expose and first paint");
    std::printf("program: total from main()\t%.3f\t0\n", total.nsecsElapsed() / 1e6);
    return 0;
}

// As bench_empty_window does.
int emptySteps(int argc, char* argv[])
{
    QElapsedTimer total;
    total.start();
    Steps steps;
    QApplication app(argc, argv);
    steps.end("empty: QApplication");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    steps.end("empty: Fusion style");
    QMainWindow window;
    window.menuBar()->setNativeMenuBar(false);
    window.menuBar()->addAction(QString::fromUtf8(suujimikke::main_layout::kInfoCaption));
    auto* surface = new QWidget(&window);
    surface->setFixedSize(664, 577);
    window.setCentralWidget(surface);
    window.setFixedSize(664, 577 + window.menuBar()->sizeHint().height());
    steps.end("empty: window constructed");
    window.show();
    steps.end("empty: show");
    waitForFirstPaint(app);
    steps.end("empty: expose and first paint");
    std::printf("empty: total from main()\t%.3f\t0\n", total.nsecsElapsed() / 1e6);
    return 0;
}

int pictureSteps(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Steps steps;
    suujimikke::pictures::startingPicture();
    steps.end("pictures: starting picture");
    for (int n = 1; n <= 31; n += 2)
        suujimikke::pictures::numberPicture(n);
    steps.end("pictures: 16 numbers of the first card");
    for (int n = 2; n <= 30; n += 2)
        suujimikke::pictures::numberPicture(n);
    steps.end("pictures: 15 numbers only on cards 2-5");
    return 0;
}

int iconSteps(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Steps steps;
    const QIcon icon = suujimikke::pictures::windowIcon();
    steps.end("icon: windowIcon() (the .ico; its decoder is a plugin loaded on first use)");
    // What the xcb platform does for _NET_WM_ICON when the window is shown: a
    // pixmap for every size the icon has.
    std::vector<QPixmap> kept;
    for (const QSize& size : icon.availableSizes())
        kept.push_back(icon.pixmap(size));
    steps.end("icon: pixmaps of every size");
    return 0;
}

void drawText(const QFont& font, const QString& text)
{
    QImage image(400, 80, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(QPoint(0, 60), text);
}

int fontSteps(int argc, char* argv[])
{
    using namespace suujimikke;
    useOwnFontList();
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Steps steps;
    // The menu bar's caption in the default font: the empty window pays for this
    // with the system's whole font list.
    drawText(QApplication::font(), QString::fromUtf8(main_layout::kInfoCaption));
    steps.end("fonts: own font list's database + menu caption");
    QString tabCaptions;
    for (int card = 1; card <= kCardCount; ++card)
        tabCaptions += QString::fromUtf8(cardCaption(card));
    drawText(brushFont(main_layout::kTabFontPoints, false), tabCaptions);
    steps.end("fonts: brush font, tab captions");
    drawText(brushFont(main_layout::kButtonFontPoints, false), QStringLiteral("終了戻る探索"));
    steps.end("fonts: brush font, command captions");
    drawText(brushFont(main_layout::kButtonFontPoints, true), QStringLiteral("あるない"));
    steps.end("fonts: brush font italic, answer captions");
    return 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--step") == 0) {
        const QByteArray which = argv[2];
        int childArgc = 1;
        if (which == "program")
            return programSteps(childArgc, argv);
        if (which == "empty")
            return emptySteps(childArgc, argv);
        if (which == "pictures")
            return pictureSteps(childArgc, argv);
        if (which == "icon")
            return iconSteps(childArgc, argv);
        if (which == "fonts")
            return fontSteps(childArgc, argv);
        return 2;
    }

    QCoreApplication parent(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QStringList groups { QStringLiteral("empty"), QStringLiteral("program"), QStringLiteral("pictures"),
        QStringLiteral("icon"), QStringLiteral("fonts") };
    QStringList order;
    std::map<QString, std::vector<double>> ms, kib;
    for (int round = 0; round <= rounds; ++round) { // round 0 warms the caches and is dropped
        for (const QString& group : groups) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QString::fromLocal8Bit(argv[0]), { QStringLiteral("--step"), group });
            child.waitForFinished(30000);
            const QStringList lines
                = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            for (const QString& line : lines) {
                const QStringList fields = line.split(u'\t');
                if (fields.size() != 3 || round == 0)
                    continue;
                if (!ms.count(fields[0]))
                    order << fields[0];
                ms[fields[0]].push_back(fields[1].toDouble());
                kib[fields[0]].push_back(fields[2].toDouble());
            }
        }
    }
    std::printf("%-50s %9s %9s   (medians of %d fresh processes, %s platform)\n", "step", "ms", "heap KiB",
        rounds, qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default" : qgetenv("QT_QPA_PLATFORM").constData());
    for (const QString& step : order)
        std::printf("%-50s %9.2f %9.0f\n", qPrintable(step), median(ms[step]), median(kib[step]));
    return 0;
}
