#include "printing/print_dialog_words.h"

#include <cstring>

namespace suujimikke {

namespace {

struct Words
{
    const char* context;
    const char* english;
    const char* japanese;
};

// The tab that Qt calls "Copies" holds which pages too; its range reads "first page
// [1] last page [6]" in Qt's words, where a sheet from and to is meant.
constexpr Words kWords[] = {
    { "QPrintSettingsOutput", "Copies", "ページと部数" },
    { "QPrintSettingsOutput", "Pages from", "ページ" },
    { "QPrintSettingsOutput", "to", "から" },
    { "QPrintSettingsOutput", "Print all", "すべてのページ" },
};

} // namespace

QString PrintDialogWords::translate(
    const char* context, const char* sourceText, const char* /*disambiguation*/, int /*n*/) const
{
    if (!context || !sourceText)
        return {};
    for (const Words& words : kWords) {
        if (std::strcmp(words.context, context) == 0 && std::strcmp(words.english, sourceText) == 0)
            return QString::fromUtf8(words.japanese);
    }
    return {};
}

bool PrintDialogWords::isEmpty() const
{
    return false;
}

} // namespace suujimikke
