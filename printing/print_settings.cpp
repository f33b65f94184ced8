#include "printing/print_settings.h"

#include "core/decks.h"
#include "files/whole_file.h"
#include "printing/card_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace suujimikke {

namespace {

// The dialog offers no more copies than this.
constexpr int kMostCopies = 999;
// A name longer than this is no printer's or file's name of ours.
constexpr int kLongestName = 4096;

// The words each choice is kept as, in the file.
struct Word
{
    const char* word;
    int value;
};

constexpr Word kFaces[] = { { "numbers", 0 }, { "dots", 1 } };
constexpr Word kColours[] = { { "screen", int(CardColours::Screen) }, { "grey", int(CardColours::Grey) },
    { "ink-saving", int(CardColours::InkSaving) } };
constexpr Word kBooleans[] = { { "false", 0 }, { "true", 1 } };

template<std::size_t N> std::optional<int> valueOf(const Word (&words)[N], const QString& word)
{
    for (const Word& known : words) {
        if (word == QLatin1String(known.word))
            return known.value;
    }
    return std::nullopt;
}

template<std::size_t N> QString wordOf(const Word (&words)[N], int value)
{
    for (const Word& known : words) {
        if (known.value == value)
            return QLatin1String(known.word);
    }
    return {};
}

std::optional<int> numberIn(const QString& text, int least, int most)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < least || number > most)
        return std::nullopt;
    return number;
}

// A name as the file keeps it, unless it holds what no printer's or file's name
// the dialog gives holds: control characters, or more than a path's length.
std::optional<QString> nameIn(const QString& text)
{
    if (text.size() > kLongestName || std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        }))
        return std::nullopt;
    return text;
}

// The whole of a regular file of at most kLargestSettingsFileBytes. Nothing else
// is opened: a FIFO would block the open or the read for good, and a device or an
// endless file would be read without end.
std::optional<QByteArray> readBounded(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // The path may have been swapped since it was looked at: what counts is what
    // was opened.
    QByteArray bytes;
    bool read
        = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kLargestSettingsFileBytes;
    while (read) {
        // One byte past the limit tells a file that grew while it was read.
        const qsizetype at = bytes.size();
        bytes.resize(at + 4096);
        const ssize_t got = ::read(fd, bytes.data() + at, 4096);
        bytes.resize(at + std::max<ssize_t>(got, 0));
        if (got < 0 && errno == EINTR)
            continue;
        read = got >= 0 && bytes.size() <= kLargestSettingsFileBytes;
        if (got == 0)
            break;
    }
    ::close(fd);
    if (!read)
        return std::nullopt;
    return bytes;
}

// The settings in `bytes`, read by QSettings from a private copy in `copy`; none
// when QSettings finds them broken or the copy cannot be made.
std::unique_ptr<QSettings> parsed(const QByteArray& bytes, QTemporaryFile& copy)
{
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return nullptr;
    auto settings = std::make_unique<QSettings>(copy.fileName(), QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        return nullptr;
    return settings;
}

const QString kGroup = QStringLiteral("print");

} // namespace

QString printSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/suujimikke/suujimikke.conf");
}

PrintSettings readPrintSettings(const QString& path, const PrintSettings& fallback)
{
    const std::optional<QByteArray> bytes = readBounded(path);
    QTemporaryFile copy;
    const std::unique_ptr<QSettings> settings = bytes ? parsed(*bytes, copy) : nullptr;
    if (!settings)
        return fallback;
    QSettings& file = *settings;
    file.beginGroup(kGroup);
    const auto text = [&file](const char* key) { return file.value(QLatin1String(key)).toString(); };

    PrintSettings kept = fallback;
    CardPrintChoices& choices = kept.choices;
    choices.cardCount = numberIn(text("cards"), kSmallestDeck, kLargestDeck).value_or(choices.cardCount);
    choices.dotCards = valueOf(kFaces, text("face")).value_or(choices.dotCards);
    choices.colours = CardColours(valueOf(kColours, text("colours")).value_or(int(choices.colours)));
    for (QPageSize::PageSizeId paper : cardPapers()) {
        if (text("paper") == paperName(paper))
            choices.paper = QPageSize(paper);
    }
    if (const std::optional<int> perSheet = numberIn(text("perSheet"), 1, 4); perSheet && *perSheet != 3)
        choices.cardsPerSheet = *perSheet;
    choices.rulesPage = valueOf(kBooleans, text("rulesPage")).value_or(choices.rulesPage);
    choices.answerKey = valueOf(kBooleans, text("answerKey")).value_or(choices.answerKey);
    choices.performerPage = valueOf(kBooleans, text("performerPage")).value_or(choices.performerPage);
    choices.copies = numberIn(text("copies"), 1, kMostCopies).value_or(choices.copies);
    choices.collateCopies = valueOf(kBooleans, text("collate")).value_or(choices.collateCopies);

    const std::optional<QString> printer = nameIn(text("printer"));
    const std::optional<QString> fileName = nameIn(text("file"));
    if (fileName && !fileName->isEmpty())
        kept.fileName = *fileName;
    if (text("target") == QLatin1String("file") && !kept.fileName.isEmpty())
        kept.printerName.clear();
    else if (text("target") == QLatin1String("printer") && printer && !printer->isEmpty())
        kept.printerName = *printer;
    return kept;
}

WriteFailure writePrintSettings(const QString& path, const PrintSettings& settings)
{
    // The file keeps the program's other choices too (the windows' size): they
    // stay as they were, unless the file is no file of settings, which is
    // written anew.
    QTemporaryFile kept;
    QTemporaryFile fresh;
    std::unique_ptr<QSettings> written = parsed(readBounded(path).value_or(QByteArray()), kept);
    if (!written)
        written = parsed({}, fresh);
    if (!written)
        return writeFailure(EIO);
    {
        QSettings& file = *written;
        const CardPrintChoices& choices = settings.choices;
        file.beginGroup(kGroup);
        file.setValue(QStringLiteral("cards"), choices.cardCount);
        file.setValue(QStringLiteral("face"), wordOf(kFaces, choices.dotCards ? 1 : 0));
        file.setValue(QStringLiteral("colours"), wordOf(kColours, int(choices.colours)));
        file.setValue(QStringLiteral("paper"), paperName(choices.paper.id()));
        file.setValue(QStringLiteral("perSheet"), choices.cardsPerSheet);
        file.setValue(QStringLiteral("rulesPage"), wordOf(kBooleans, choices.rulesPage));
        file.setValue(QStringLiteral("answerKey"), wordOf(kBooleans, choices.answerKey));
        file.setValue(QStringLiteral("performerPage"), wordOf(kBooleans, choices.performerPage));
        file.setValue(QStringLiteral("copies"), std::clamp(choices.copies, 1, kMostCopies));
        file.setValue(QStringLiteral("collate"), wordOf(kBooleans, choices.collateCopies));
        file.setValue(QStringLiteral("target"),
            settings.printerName.isEmpty() ? QStringLiteral("file") : QStringLiteral("printer"));
        file.setValue(QStringLiteral("printer"), settings.printerName);
        file.setValue(QStringLiteral("file"), settings.fileName);
        file.endGroup();
        file.sync();
        if (file.status() != QSettings::NoError)
            return writeFailure(EIO);
    }
    QFile copy(written->fileName());
    written.reset();
    if (!copy.open(QIODevice::ReadOnly))
        return writeFailure(EIO);
    const QByteArray bytes = copy.readAll();
    if (!QDir().mkpath(QFileInfo(path).path()))
        return writeFailure(EACCES);
    return writeWholeFile(QFile::encodeName(path), bytes);
}

} // namespace suujimikke
