#include "printing/card_pdf.h"

#include "core/decks.h"
#include "files/whole_file.h"
#include "widgets/fonts.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinterInfo>

#include <memory>
#include <new>

namespace suujimikke {

namespace {

// Dense enough that every place on the page is exact; the text and shapes are
// vectors whatever the printer's resolution.
constexpr int kPdfResolution = 1200;

// A file's bytes, as the PDF writer gives them a few at a time, written to a
// descriptor in large blocks. The first error ends the writing and is kept.
class DescriptorOutput : public QIODevice
{
public:
    explicit DescriptorOutput(int fd) : m_fd(fd) { }

    bool isSequential() const override { return true; }
    // 0, or the errno of the write that failed.
    int error() const { return m_error; }

    // Writes what is pending; false once a write has failed.
    bool writeOut()
    {
        if (m_error == 0)
            m_error = writeAll(m_fd, m_pending);
        m_pending.clear();
        return m_error == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_error != 0)
            return -1;
        m_pending.append(data, size);
        if (m_pending.size() >= kBlock && !writeOut())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBlock = 256 * 1024;
    int m_fd;
    int m_error = 0;
    QByteArray m_pending;
};

} // namespace

WriteFailure writeCardsPdf(
    const QByteArray& fileName, const CardPrintChoices& choices, const SheetPainted& painted)
{
    // Memory that runs out while the pages are drawn ends the program (the
    // caller's concern); the old file is still whole then.
    return writeWholeFile(fileName, [&](int fd) -> WriteFailure {
        DescriptorOutput output(fd);
        output.open(QIODevice::WriteOnly);
        bool stopped = false;
        {
            // Short of memory, the writer is let go, as paintCardPages() lets its
            // painter go: destroyed while it is painted on, it would try to end
            // the document, with memory that is not there.
            auto owned = std::make_unique<QPdfWriter>(&output);
            QPdfWriter& writer = *owned;
            writer.setResolution(kPdfResolution);
            writer.setTitle(
                QStringLiteral("すうじみっけ カード 1〜%1").arg(deckLargestNumber(choices.cardCount)));
            writer.setCreator(QCoreApplication::applicationName());
            preparePages(writer, choices);
            QString error;
            try {
                // A write that failed ends the drawing: the rest would go nowhere.
                error = paintCardPages(writer, choices, [&](int done, int total) {
                    stopped = output.error() != 0 || (painted && !painted(done, total));
                    return !stopped;
                });
            } catch (const std::bad_alloc&) {
                static_cast<void>(owned.release());
                throw;
            }
            if (!error.isEmpty())
                return { error, QStringLiteral("the pages could not be drawn") };
        }
        if (output.writeOut() && stopped)
            return { QStringLiteral("印刷を中止しました。"), QStringLiteral("stopped") };
        if (output.error() != 0)
            return writeFailure(output.error());
        return {};
    });
}

WriteFailure missingJapaneseFace()
{
    if (gothicWritesJapanese())
        return {};
    return { QStringLiteral("日本語を書けるフォントがありません（fonts-ipafont-gothic を入れてください）。"),
        QStringLiteral("no font that writes Japanese could be loaded; install fonts-ipafont-gothic") };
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
