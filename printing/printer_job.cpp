#include "printing/printer_job.h"

#include "printing/cups_library.h"

#include <QPageSize>
#include <QSizeF>

#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// The options of one job, as libcups keeps them.
class JobOptions
{
public:
    explicit JobOptions(const CupsFunctions& cups) : m_cups(cups) { }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    ~JobOptions() { m_cups.freeOptions(m_count, m_list); }

    void set(const char* name, const char* value)
    {
        m_count = m_cups.addOption(name, value, m_count, &m_list);
    }
    void remove(const char* name) { m_count = m_cups.removeOption(name, m_count, &m_list); }
    int count() const { return m_count; }
    cups_option_t* list() const { return m_list; }

private:
    const CupsFunctions& m_cups;
    int m_count = 0;
    cups_option_t* m_list = nullptr;
};

// The options of the queue or its instance as the user saved them (lpoptions),
// as lp takes them, then ours over them: the document already holds the copies,
// their order and the run of sheets, and a card must not land on the back of
// another.
void chooseOptions(const CupsFunctions& cups, JobOptions& options, const QByteArray& name,
    const QByteArray& instance, const CardPrintChoices& choices)
{
    if (cups_dest_t* dest = cups.getNamedDest(
            CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData())) {
        for (int i = 0; i < dest->num_options; ++i)
            options.set(dest->options[i].name, dest->options[i].value);
        cups.freeDests(1, dest);
    }
    for (const char* theirs : { "page-ranges", "page-set", "number-up-layout", "fit-to-page" })
        options.remove(theirs);
    options.set("copies", "1");
    options.set("number-up", "1");
    options.set("outputorder", "normal");
    options.set("sides", "one-sided");
    options.set("print-color-mode", choices.colours == CardColours::Screen ? "color" : "monochrome");
    // The paper by its standard name: the queue feeds it from the right tray.
    const QSizeF paper = choices.paper.size(QPageSize::Millimeter);
    if (const pwg_media_t* media
        = cups.mediaForSize(qRound(paper.width() * 100), qRound(paper.height() * 100)))
        options.set("media", media->pwg);
}

// A file descriptor closed when it goes.
struct OpenFile
{
    int fd = -1;
    ~OpenFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The scheduler's own words for what went wrong, after ours.
QString failure(const CupsFunctions& cups, const QString& ours)
{
    const QString theirs = QString::fromUtf8(cups.lastErrorString());
    return theirs.isEmpty() ? ours : ours + QLatin1Char('\n') + theirs;
}

} // namespace

PrinterJobResult sendToPrinter(const QString& printer, const QByteArray& pdf, const QString& title,
    const CardPrintChoices& choices, const BytesSent& sent)
{
    PrinterJobResult result;
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toUtf8();
    const QString cannot = QStringLiteral("プリンター「%1」に送れませんでした。").arg(printer);

    OpenFile file;
    struct stat status {};
    file.fd = ::open(pdf.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.failure = cannot;
        return result;
    }
    const qint64 total = status.st_size;

    QString missing;
    const CupsFunctions* const loaded = cupsFunctions(missing);
    if (!loaded) {
        result.failure
            = cannot + QStringLiteral("\n印刷の ライブラリ libcups を よみこめません（%1）。").arg(missing);
        return result;
    }
    const CupsFunctions& cups = *loaded;
    JobOptions options(cups);
    chooseOptions(cups, options, name, instance, choices);

    // A connection of the job's own: closed, it takes back a document that is only
    // partly sent, and the scheduler's default connection stays free to cancel.
    http_t* http
        = cups.connect(cups.server(), cups.port(), nullptr, AF_UNSPEC, cups.encryption(), 1, 30000, nullptr);
    if (!http) {
        result.failure = cannot + QStringLiteral("\n印刷のサーバーにつながりません。");
        return result;
    }
    const QByteArray job = title.toUtf8();
    result.job = cups.createJob(http, name.constData(), job.constData(), options.count(), options.list());
    if (result.job == 0) {
        result.failure = failure(cups, cannot);
        cups.close(http);
        return result;
    }

    bool whole = cups.startDocument(http, name.constData(), result.job, job.constData(), CUPS_FORMAT_PDF, 1)
        == HTTP_STATUS_CONTINUE;
    std::array<char, 64 * 1024> buffer {};
    qint64 done = 0;
    while (whole && !result.stopped) {
        const ssize_t got = ::read(file.fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            whole = got == 0 && done == total;
            break;
        }
        whole = cups.writeRequestData(http, buffer.data(), size_t(got)) == HTTP_STATUS_CONTINUE;
        done += got;
        result.stopped = sent && !sent(done, total);
    }
    if (whole && !result.stopped) {
        whole = cups.finishDocument(http, name.constData()) == IPP_STATUS_OK;
        cups.close(http);
        if (whole)
            return result;
        result.failure = failure(cups, cannot);
    } else {
        result.failure = result.stopped ? QString() : failure(cups, cannot);
        cups.close(http);
    }
    // The queue holds a job without its document, or with a part of it: it goes,
    // before a sheet of it is printed.
    if (cups.cancelJob(CUPS_HTTP_DEFAULT, name.constData(), result.job, 0) != IPP_STATUS_OK) {
        result.failure = failure(cups,
            QStringLiteral("プリンター「%1」の印刷 %2 "
                           "番を取り消せませんでした。プリンターの画面から取り消してください。")
                .arg(printer)
                .arg(result.job));
    }
    return result;
}

} // namespace suujimikke
