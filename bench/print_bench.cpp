// Printing a long job to a PDF file: the time a sheet takes and the peak memory as
// the copies grow. The sheets go to the file as they are drawn, so the peak should
// stay where one copy leaves it, however many copies follow.
#include "printing/card_pdf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The process's peak resident memory so far, in KiB (VmHWM).
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("cards.pdf")));
    std::printf("%8s %8s %12s %12s %14s\n", "copies", "sheets", "ms a sheet", "file MiB", "peak RSS MiB");
    for (int copies : { 1, 10, 100, argc > 1 ? std::atoi(argv[1]) : 300 }) {
        suujimikke::CardPrintChoices choices;
        choices.cardCount = 7;
        choices.copies = copies;
        choices.performerPage = false;
        QElapsedTimer timer;
        timer.start();
        const suujimikke::WriteFailure failure = suujimikke::writeCardsPdf(file, choices);
        const double milliseconds = double(timer.elapsed());
        if (failure.failed()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure.english));
            return 1;
        }
        const int sheets = 7 * copies;
        std::printf("%8d %8d %12.1f %12.1f %14.1f\n", copies, sheets, milliseconds / sheets,
            double(QFileInfo(QFile::decodeName(file)).size()) / (1 << 20), double(peakKilobytes()) / 1024);
    }
    return 0;
}
