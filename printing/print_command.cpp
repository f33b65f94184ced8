#include "printing/print_command.h"

#include "core/decks.h"
#include "printing/card_pages.h"
#include "printing/card_pdf.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace suujimikke {

namespace {

constexpr std::array<std::string_view, 9> kLongOptions { "print-cards", "cards", "ink-saving", "grayscale",
    "paper", "per-sheet", "dot-cards", "help", "version" };
constexpr std::array<std::string_view, 3> kOtherOptions { "-h", "-v", "--help-all" };

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Japanese first, then English, as the program's other messages to a terminal.
int usageError(const QString& japanese, const QString& english)
{
    print(stderr,
        QStringLiteral("suujimikke: %1\nsuujimikke: %2\n"
                       "suujimikke --help で使い方を表示します (--help shows the usage).\n")
            .arg(japanese, english));
    return 2;
}

} // namespace

bool asksForCommandLineAction(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        for (std::string_view other : kOtherOptions) {
            if (argument == other)
                return true;
        }
        if (argument.substr(0, 2) != "--")
            continue;
        std::string_view name = argument.substr(2);
        name = name.substr(0, name.find('='));
        for (std::string_view option : kLongOptions) {
            if (name == option)
                return true;
        }
    }
    return false;
}

int runCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "すうじみっけ: 5 枚のカードで、思い浮かべた数を当てます。\n"
        "Finds the number you have in mind with five cards. Without options it opens its window."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption printOption(QStringLiteral("print-cards"),
        QStringLiteral("カードを PDF ファイルに印刷して終わります。ウィンドウは開きません。\n"
                       "Prints the cards to a PDF file and ends, without a window."),
        QStringLiteral("FILE.pdf"));
    const QCommandLineOption cardsOption(QStringLiteral("cards"),
        QStringLiteral("カードの枚数: 5 (1〜31)、6 (1〜63)、7 (1〜127)。\n"
                       "The number of cards: 5 (1-31), 6 (1-63) or 7 (1-127)."),
        QStringLiteral("5|6|7"), QStringLiteral("5"));
    const QCommandLineOption dotOption(QStringLiteral("dot-cards"),
        QStringLiteral("数の代わりに点のカード: k 枚目に 2^(k-1) 個の点。\n"
                       "Dot cards instead of numbers: card k shows 2^(k-1) dots."));
    const QCommandLineOption inkOption(QStringLiteral("ink-saving"),
        QStringLiteral("インク節約: 白地に黒、塗りつぶしなし。\nBlack on white, nothing filled."));
    const QCommandLineOption greyOption(QStringLiteral("grayscale"),
        QStringLiteral("グレー: 色と同じ明るさの灰色。\nShades of grey, each as light as its colour."));
    const QCommandLineOption paperOption(QStringLiteral("paper"),
        QStringLiteral(
            "用紙: A4、B5、B4、A3、Letter (B5・B4 は JIS)。既定はプリンターの用紙。\n"
            "A4, B5, B4, A3 or Letter (B5 and B4 are JIS sizes); by default the default printer's paper."),
        QStringLiteral("A4|B5|B4|A3|Letter"));
    const QCommandLineOption perSheetOption(QStringLiteral("per-sheet"),
        QStringLiteral("一枚の紙に並べるカード: 1、2、4 (切り取り線つき)。\n"
                       "Cards a sheet: 1, 2 or 4, with cut marks between them."),
        QStringLiteral("1|2|4"), QStringLiteral("1"));
    parser.addOptions(
        { printOption, cardsOption, dotOption, inkOption, greyOption, paperOption, perSheetOption });

    if (!parser.parse(arguments))
        return usageError(QStringLiteral("コマンドラインが正しくありません。"), parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        print(stdout, parser.helpText());
        return 0;
    }
    if (parser.isSet(versionOption)) {
        print(stdout,
            QStringLiteral("%1 %2\n").arg(
                QCoreApplication::applicationName(), QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString extra = parser.positionalArguments().join(QLatin1Char(' '));
        return usageError(QStringLiteral("余分な引数があります: %1").arg(extra),
            QStringLiteral("unexpected argument: %1").arg(extra));
    }
    if (!parser.isSet(printOption)) {
        return usageError(
            QStringLiteral("--cards、--dot-cards、--ink-saving、--grayscale、--paper、--per-sheet は "
                           "--print-cards と一緒に使います。"),
            QStringLiteral("--cards, --dot-cards, --ink-saving, --grayscale, --paper and --per-sheet go with "
                           "--print-cards."));
    }

    CardPrintChoices choices;
    bool number = false;
    choices.cardCount = parser.value(cardsOption).toInt(&number);
    if (!number || !IsDeckSize(choices.cardCount)) {
        return usageError(
            QStringLiteral("--cards は 5、6、7 のどれかです（「%1」）。").arg(parser.value(cardsOption)),
            QStringLiteral("--cards takes 5, 6 or 7, not \"%1\".").arg(parser.value(cardsOption)));
    }
    choices.dotCards = parser.isSet(dotOption);
    if (parser.isSet(inkOption) && parser.isSet(greyOption)) {
        return usageError(QStringLiteral("--ink-saving と --grayscale はどちらか一つです。"),
            QStringLiteral("--ink-saving and --grayscale exclude each other."));
    }
    if (parser.isSet(inkOption))
        choices.colours = CardColours::InkSaving;
    else if (parser.isSet(greyOption))
        choices.colours = CardColours::Grey;
    const QString perSheet = parser.value(perSheetOption);
    if (perSheet != QLatin1String("1") && perSheet != QLatin1String("2") && perSheet != QLatin1String("4")) {
        return usageError(QStringLiteral("--per-sheet は 1、2、4 のどれかです（「%1」）。").arg(perSheet),
            QStringLiteral("--per-sheet takes 1, 2 or 4, not \"%1\".").arg(perSheet));
    }
    choices.cardsPerSheet = perSheet.toInt();
    if (parser.isSet(paperOption)) {
        const QString paper = parser.value(paperOption);
        const QList<QPageSize::PageSizeId> papers = cardPapers();
        const auto named = std::find_if(papers.begin(), papers.end(), [&paper](QPageSize::PageSizeId id) {
            return paper.compare(paperName(id), Qt::CaseInsensitive) == 0;
        });
        if (named == papers.end()) {
            return usageError(
                QStringLiteral("--paper は A4、B5、B4、A3、Letter のどれかです（「%1」）。").arg(paper),
                QStringLiteral("--paper takes A4, B5, B4, A3 or Letter, not \"%1\".").arg(paper));
        }
        choices.paper = QPageSize(*named);
    } else {
        choices.paper = defaultPaper();
    }

    const QString path = parser.value(printOption);
    const QString shown = QDir::toNativeSeparators(path);
    const QString reason = writeCardsPdf(path, choices);
    if (!reason.isEmpty()) {
        print(stderr,
            QStringLiteral("suujimikke: カードを「%1」に書き込めません: %2\n"
                           "suujimikke: cannot write the cards to %1: %2\n")
                .arg(shown, reason));
        return 1;
    }
    return 0;
}

} // namespace suujimikke
