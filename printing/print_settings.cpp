/*
 * Keeps the print dialog's choices in the "print" group of the program's settings file, as words
 * and numbers, and reads them back. Reading starts from a fallback and replaces a value only where
 * the file holds a number in range, a known word or an acceptable name. An unreadable file gives
 * the fallback whole. Writing goes through changeSettingsFile and touches only this group, and the
 * "target" key tells which of the printer name and the file name the next print starts from.
 */
#include "printing/print_settings.h"

#include "core/decks.h"
#include "files/settings_file.h"
#include "printing/card_pages.h"

#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <memory>
#include <optional>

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

// Exact, case-sensitive match, so "True" or an empty value gives nullopt and the caller keeps its
// fallback.
template<std::size_t N> std::optional<int> valueOf(const Word (&words)[N], const QString& word)
{
    for (const Word& known : words) {
        if (word == QLatin1String(known.word))
            return known.value;
    }
    return std::nullopt;
}

// A value missing from the table writes an empty word, which valueOf refuses on the next read.
template<std::size_t N> QString wordOf(const Word (&words)[N], int value)
{
    for (const Word& known : words) {
        if (known.value == value)
            return QLatin1String(known.word);
    }
    return {};
}

// Empty or non-numeric text also fails toInt; for copies, "1000" against 999 gives nullopt.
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

const QString kGroup = QStringLiteral("print");

} // namespace

QString printSettingsPath()
{
    return settingsFilePath();
}

PrintSettings readPrintSettings(const QString& path, const PrintSettings& fallback)
{
    QTemporaryFile copy;
    const std::unique_ptr<QSettings> settings = readSettingsFile(path, copy);
    // No file, or one that cannot be read: the fallback whole.
    if (!settings)
        return fallback;
    QSettings& file = *settings;
    file.beginGroup(kGroup);
    const auto text = [&file](const char* key) { return file.value(QLatin1String(key)).toString(); };

    // Each key below starts from the fallback's value and replaces it only when the file's text
    // passes its check.
    PrintSettings kept = fallback;
    CardPrintChoices& choices = kept.choices;
    choices.cardCount = numberIn(text("cards"), kSmallestDeck, kLargestDeck).value_or(choices.cardCount);
    choices.dotCards = valueOf(kFaces, text("face")).value_or(choices.dotCards);
    choices.colours = CardColours(valueOf(kColours, text("colours")).value_or(int(choices.colours)));
    // The name must be one of the card papers' names; any other leaves the fallback's paper.
    for (QPageSize::PageSizeId paper : cardPapers()) {
        if (text("paper") == paperName(paper))
            choices.paper = QPageSize(paper);
    }
    // Three to a sheet is refused like a number out of range: "3" keeps the fallback's
    // cardsPerSheet.
    if (const std::optional<int> perSheet = numberIn(text("perSheet"), 1, 4); perSheet && *perSheet != 3)
        choices.cardsPerSheet = *perSheet;
    choices.rulesPage = valueOf(kBooleans, text("rulesPage")).value_or(choices.rulesPage);
    choices.answerKey = valueOf(kBooleans, text("answerKey")).value_or(choices.answerKey);
    choices.performerPage = valueOf(kBooleans, text("performerPage")).value_or(choices.performerPage);
    choices.copies = numberIn(text("copies"), 1, kMostCopies).value_or(choices.copies);
    choices.collateCopies = valueOf(kBooleans, text("collate")).value_or(choices.collateCopies);

    const std::optional<QString> printer = nameIn(text("printer"));
    const std::optional<QString> fileName = nameIn(text("file"));
    // An empty or refused name never clears a file name already known.
    if (fileName && !fileName->isEmpty())
        kept.fileName = *fileName;
    // "file" clears the printer only when a file name is known; "printer" sets only a non-empty,
    // accepted name. Otherwise the fallback's printer name stays, e.g. target "printer" with an
    // empty printer key.
    if (text("target") == QLatin1String("file") && !kept.fileName.isEmpty())
        kept.printerName.clear();
    else if (text("target") == QLatin1String("printer") && printer && !printer->isEmpty())
        kept.printerName = *printer;
    return kept;
}

WriteFailure writePrintSettings(const QString& path, const PrintSettings& settings)
{
    // The file keeps the program's other choices too (the windows' size): they
    // stay as they were.
    return changeSettingsFile(path, [&settings](QSettings& file) {
        const CardPrintChoices& choices = settings.choices;
        file.beginGroup(kGroup);
        file.setValue(QStringLiteral("cards"), choices.cardCount);
        // A true dotCards is written as "dots", index 1 of kFaces.
        file.setValue(QStringLiteral("face"), wordOf(kFaces, choices.dotCards ? 1 : 0));
        file.setValue(QStringLiteral("colours"), wordOf(kColours, int(choices.colours)));
        file.setValue(QStringLiteral("paper"), paperName(choices.paper.id()));
        file.setValue(QStringLiteral("perSheet"), choices.cardsPerSheet);
        file.setValue(QStringLiteral("rulesPage"), wordOf(kBooleans, choices.rulesPage));
        file.setValue(QStringLiteral("answerKey"), wordOf(kBooleans, choices.answerKey));
        file.setValue(QStringLiteral("performerPage"), wordOf(kBooleans, choices.performerPage));
        // Clamped so that the number read back passes numberIn's range of 1 to 999.
        file.setValue(QStringLiteral("copies"), std::clamp(choices.copies, 1, kMostCopies));
        file.setValue(QStringLiteral("collate"), wordOf(kBooleans, choices.collateCopies));
        // An empty printer name means the file target, which the reader honours only when the file
        // key is not empty.
        file.setValue(QStringLiteral("target"),
            settings.printerName.isEmpty() ? QStringLiteral("file") : QStringLiteral("printer"));
        file.setValue(QStringLiteral("printer"), settings.printerName);
        file.setValue(QStringLiteral("file"), settings.fileName);
        file.endGroup();
    });
}

} // namespace suujimikke
