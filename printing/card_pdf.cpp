#include "printing/card_pdf.h"

#include "printing/whole_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinterInfo>

namespace suujimikke {

namespace {

// Dense enough that every place on the page is exact; the text and shapes are
// vectors whatever the printer's resolution.
constexpr int kPdfResolution = 1200;

} // namespace

WriteFailure writeCardsPdf(const QByteArray& fileName, const CardPrintChoices& choices)
{
    if (fileName.isEmpty())
        return { QStringLiteral("ファイル名がありません。"), QStringLiteral("no file name") };
    // Memory that cannot be had while the pages are drawn ends the program (the
    // caller's concern); nothing has been written by then.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(QStringLiteral("すうじみっけ カード 1～%1").arg((1 << choices.cardCount) - 1));
        writer.setCreator(QCoreApplication::applicationName());
        preparePages(writer, choices);
        const QString error = paintCardPages(writer, choices);
        if (!error.isEmpty())
            return { error, QStringLiteral("the pages could not be drawn") };
    }
    return writeWholeFile(fileName, pdf);
}

QPageSize defaultPaper()
{
    // The printer's paper when the cards come in that size, B5 and B4 of a Japanese
    // school printer among them.
    const QPageSize printers = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (cardPapers().contains(printers.id()))
        return QPageSize(printers.id());
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

} // namespace suujimikke
