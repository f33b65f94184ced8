#include "printing/card_pdf.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QPdfWriter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// Dense enough that every place on the page is exact; the text and shapes are
// vectors whatever the printer's resolution.
constexpr int kPdfResolution = 1200;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty())
        return QStringLiteral("no file name");
    // Opened without truncating and without waiting for a pipe's reader, so that
    // nothing but a regular file is ever changed.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return systemError(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    if (::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, std::size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            ::close(fd);
            return systemError(error);
        }
        next += written;
        left -= written;
    }
    if (::close(fd) != 0)
        return systemError(errno);
    return {};
}

} // namespace

QString writeCardsPdf(const QString& path, const CardPrintChoices& choices)
{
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
            return error;
    }
    return writeWholeFile(path, pdf);
}

QPageSize defaultPaper()
{
    const QPageSize printers = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (printers.id() == QPageSize::Letter || printers.id() == QPageSize::A4)
        return QPageSize(printers.id());
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                        : QPageSize::A4);
}

} // namespace suujimikke
