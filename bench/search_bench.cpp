// Times a search: from the click on the 探索 button to the new picture set in
// Picture100, with the answers of the number 19 given and the result pictures read
// from data/ under the working directory. Also times the parts of a search apart,
// and a search followed by the repaint of the result box.
//
//   bench_search [SEARCHES]     (run from the folder that holds data/)
#include "bench/bench_desktop.h"
#include "core/deduction.h"
#include "main_window/main_window.h"
#include "pictures/picture_file.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStyleFactory>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figures
{
    double median = 0;
    double p90 = 0;
    double min = 0;
    double max = 0;
};

// Runs `step` `count` times after a few unrecorded warm-up runs; microseconds.
Figures timeEach(int count, const std::function<void()>& step, const std::function<void()>& between = {})
{
    for (int i = 0; i < 20; ++i) {
        step();
        if (between)
            between();
    }
    std::vector<double> us;
    us.reserve(count);
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        timer.start();
        step();
        us.push_back(timer.nsecsElapsed() / 1000.0);
        if (between)
            between();
    }
    std::sort(us.begin(), us.end());
    return { us[us.size() / 2], us[us.size() * 9 / 10], us.front(), us.back() };
}

void print(const char* what, const Figures& f)
{
    std::printf(
        "  %-44s median %8.1f us   p90 %8.1f   min %8.1f   max %8.1f\n", what, f.median, f.p90, f.min, f.max);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int searches = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

    BenchDesktop desktop;
    suujimikke::MainWindow window(desktop);
    window.show();
    QApplication::processEvents();

    // 19 = 16 + 2 + 1: present on cards 1, 2 and 5, absent from 3 and 4.
    const bool present[5] = { true, true, false, false, true };
    for (int card = 1; card <= 5; ++card) {
        const QString name = QStringLiteral("Card%1_%2").arg(card).arg(present[card - 1] ? 1 : 2);
        window.findChild<QAbstractButton*>(name)->click();
    }
    auto* search = window.findChild<QAbstractButton*>(QStringLiteral("Tansaku"));
    auto* result = window.findChild<QLabel*>(QStringLiteral("Picture100"));

    // Each search must put a new picture in the box, or the timing means nothing.
    qint64 lastKey = result->pixmap().cacheKey();
    int unchanged = 0;
    const auto checkNewPicture = [&] {
        const qint64 key = result->pixmap().cacheKey();
        if (key == lastKey)
            ++unchanged;
        lastKey = key;
    };

    std::printf("search (answers of 19, data/ on disk, %d searches, %s platform)\n", searches,
        qPrintable(QGuiApplication::platformName()));
    const Figures click = timeEach(
        searches, [&] { search->click(); },
        [&] {
            checkNewPicture();
            QApplication::processEvents();
        });
    print("click on 探索 -> picture set in Picture100", click);
    const Figures painted = timeEach(
        searches,
        [&] {
            search->click();
            result->repaint();
        },
        checkNewPicture);
    print("click -> Picture100 repainted", painted);

    std::printf("parts of a search\n");
    const QString path = QString::fromStdString(suujimikke::resultPicturePath(19));
    QImage image;
    print("read and decode the file (readPictureFile)",
        timeEach(searches, [&] { image = suujimikke::readPictureFile(path).image; }));
    QPixmap pixmap;
    print("QPixmap::fromImage", timeEach(searches, [&] { pixmap = QPixmap::fromImage(image); }));
    print("QLabel::setPixmap",
        timeEach(searches, [&] { result->setPixmap(pixmap); }, [&] { QApplication::processEvents(); }));

    std::printf("\nsearch median %.3f ms (target < 1 ms)%s\n", click.median / 1000.0,
        unchanged ? "  WARNING: some searches left the picture unchanged" : "");
    if (desktop.failures)
        std::printf("WARNING: %d failures reported; is data/ in the working directory?\n", desktop.failures);
    return 0;
}
