#include "printing/print_command.h"

#include "core/decks.h"
#include "files/quoted_name.h"
#include "files/whole_file.h"
#include "files/write_failure.h"
#include "printing/card_pages.h"
#include "printing/card_pdf.h"
#include "startup/out_of_memory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace suujimikke {

namespace {

// The sets of cards that can be printed, smallest first: "5", "6", "7".
QStringList cardSets()
{
    QStringList sets;
    for (int cards = kSmallestDeck; cards <= kLargestDeck; ++cards)
        sets << QString::number(cards);
    return sets;
}

// Each set with the numbers it finds, "5 (1〜31)", the range joined by `dash`.
QStringList cardSetRanges(const QString& dash)
{
    QStringList ranges;
    for (int cards = kSmallestDeck; cards <= kLargestDeck; ++cards) {
        ranges << QStringLiteral("%1 (1%2%3)")
                      .arg(QString::number(cards), dash, QString::number(deckLargestNumber(cards)));
    }
    return ranges;
}

// "5, 6 or 7", as English lists them.
QString englishChoice(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.last();
}

// Every option of the command line, once: the parser reads them, and so does the
// scan that decides, before the application exists, whether they ask for anything.
struct Options
{
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption print { QStringLiteral("print-cards"),
        QStringLiteral("カードを PDF ファイルに印刷して終わります。ウィンドウは開きません。\n"
                       "Prints the cards to a PDF file and ends, without a window."),
        QStringLiteral("FILE.pdf") };
    QCommandLineOption cards { QStringLiteral("cards"),
        QStringLiteral("カードの枚数: %1。\nThe number of cards: %2.")
            .arg(cardSetRanges(QStringLiteral("〜")).join(QStringLiteral("、")),
                englishChoice(cardSetRanges(QStringLiteral("-")))),
        cardSets().join(QLatin1Char('|')), QString::number(CardPrintChoices {}.cardCount) };
    QCommandLineOption dot { QStringLiteral("dot-cards"),
        QStringLiteral("数の代わりに点のカード: k 枚目に 2^(k-1) 個の点。\n"
                       "Dot cards instead of numbers: card k shows 2^(k-1) dots.") };
    QCommandLineOption ink { QStringLiteral("ink-saving"),
        QStringLiteral("インク節約: 白地に黒、塗りつぶしなし。\nBlack on white, nothing filled.") };
    QCommandLineOption grey { QStringLiteral("grayscale"),
        QStringLiteral("グレー: 色と同じ明るさの灰色。\nShades of grey, each as light as its colour.") };
    QCommandLineOption paper { QStringLiteral("paper"),
        QStringLiteral(
            "用紙: A4、B5、B4、A3、Letter (B5・B4 は JIS)。既定はプリンターの用紙。\n"
            "A4, B5, B4, A3 or Letter (B5 and B4 are JIS sizes); by default the default printer's paper."),
        QStringLiteral("A4|B5|B4|A3|Letter") };
    QCommandLineOption perSheet { QStringLiteral("per-sheet"),
        QStringLiteral("一枚の紙に並べるカード: 1、2、4 (切り取り線つき)。\n"
                       "Cards a sheet: 1, 2 or 4, with cut marks between them."),
        QStringLiteral("1|2|4"), QStringLiteral("1") };
    QCommandLineOption rulesPage { QStringLiteral("rules-page"),
        QStringLiteral("カードのあとに、子ども用のあそびかたのページ。\n"
                       "After the cards, a page of the rules for the children.") };
    QCommandLineOption answerKey { QStringLiteral("answer-key"),
        QStringLiteral("答えの表: どの数がどのカードにあるか、その 2 進数。\n"
                       "An answer key: every number with the cards it is on and its binary digits.") };
    QCommandLineOption noNotes { QStringLiteral("no-notes"),
        QStringLiteral("やり方とたねあかしのページを入れません。\n"
                       "Leaves out the page that tells the performer how the trick works.") };
    // The window's own, for the desktop entry's actions: they open the window and
    // then the print dialog or the help window, so they are no action without one.
    QCommandLineOption openPrint { QStringLiteral("open-print-dialog"),
        QStringLiteral("ウィンドウを開いて、印刷ダイアログも開きます。\n"
                       "Opens the window, then the print dialog.") };
    QCommandLineOption openHelp { QStringLiteral("open-help"),
        QStringLiteral("ウィンドウを開いて、「あそびかたと たねあかし」も開きます。\n"
                       "Opens the window, then the help window beside it.") };

    // Qt's own --help and --version (with -h, -v, --help-all) and ours.
    explicit Options(QCommandLineParser& parser)
        : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.addOptions({ print, cards, dot, ink, grey, paper, perSheet, rulesPage, answerKey, noNotes,
            openPrint, openHelp });
    }
};

// Qt's own options for the window, which the application takes out of the
// arguments (checked with Qt 6.4 and later): the application's, and the X11
// platform's, which are left in place for any other platform. Each with one dash
// or two, its value after it or after '='. Gives how many arguments the option at
// `i` takes, none when it is not one of them.
int qtWindowOptionAt(const QStringList& arguments, int i)
{
    static const QStringList withValue { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowtitle"), QStringLiteral("qwindowicon"), QStringLiteral("session"),
        QStringLiteral("style"), QStringLiteral("stylesheet"),
        // X11's
        QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("title"),
        QStringLiteral("icon"), QStringLiteral("name"), QStringLiteral("visual") };
    static const QStringList flags { QStringLiteral("reverse"), QStringLiteral("widgetcount"),
        QStringLiteral("testability"),
        // X11's
        QStringLiteral("nograb"), QStringLiteral("dograb") };
    const QString& argument = arguments[i];
    if (!argument.startsWith(QLatin1Char('-')))
        return 0;
    const QString option = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    if (flags.contains(option) || option.startsWith(QLatin1String("qmljsdebugger=")))
        return 1;
    const qsizetype equals = option.indexOf(QLatin1Char('='));
    if (withValue.contains(option.left(equals)))
        return equals >= 0 || i + 1 == arguments.size() ? 1 : 2;
    return 0;
}

// Whether `argument` is one of our options whose value follows it: that value may
// begin with a dash as an option does, and is taken as the value all the same.
bool valueFollows(const QString& argument)
{
    for (const char* name : { "print-cards", "cards", "paper", "per-sheet" }) {
        if (argument == QLatin1String("--") + QLatin1String(name)
            || argument == QLatin1String("-") + QLatin1String(name))
            return true;
    }
    return false;
}

// The arguments without Qt's window options: with no window they mean nothing. A
// value of ours and whatever follows "--" are kept as they are.
QStringList withoutQtWindowOptions(const QStringList& arguments)
{
    QStringList left;
    for (int i = 0; i < arguments.size();) {
        if (i > 0 && arguments[i] == QLatin1String("--")) {
            left << arguments.mid(i);
            break;
        }
        if (i > 0 && valueFollows(arguments[i]) && i + 1 < arguments.size()) {
            left << arguments[i] << arguments[i + 1];
            i += 2;
            continue;
        }
        const int taken = i > 0 ? qtWindowOptionAt(arguments, i) : 0;
        if (taken == 0)
            left << arguments[i];
        i += std::max(taken, 1);
    }
    return left;
}

// Whether the arguments hold a "--" that is not the value of an option of ours.
bool endsOptions(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--"))
            return true;
        if (valueFollows(arguments[i]))
            ++i;
    }
    return false;
}

// The arguments as typed, decoded as Qt decodes them.
QStringList decoded(int argc, const char* const argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What the user asked to see: when it cannot be written (a full disk, standard
// output closed) the status says so, as other tools do, and standard error why.
int printOutput(const QString& text, bool outputClosed)
{
    int error = outputClosed ? EBADF : 0;
    if (error == 0) {
        const QByteArray bytes = text.toLocal8Bit();
        errno = 0;
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size())
            || std::fflush(stdout) != 0)
            error = errno != 0 ? errno : EIO;
    }
    if (error == 0)
        return 0;
    const WriteFailure reason = writeFailure(error);
    print(stderr,
        QStringLiteral("suujimikke: 標準出力に書き込めません。%1\nsuujimikke: write error: %2\n")
            .arg(reason.japanese, reason.english));
    return 1;
}

// The file name as the user typed it, byte for byte. The parser sees the arguments
// decoded from the locale's encoding, which replaces bytes that are not valid in
// it, and a name encoded back from that would be another file's. Nothing when the
// typed bytes cannot be told apart.
std::optional<QByteArray> typedFileName(const QString& name, int argc, const char* const argv[])
{
    std::optional<QByteArray> typed;
    for (int i = 1; i < argc; ++i) {
        QByteArray argument(argv[i]);
        if (argument.startsWith("--print-cards="))
            argument = argument.mid(int(std::string_view("--print-cards=").size()));
        if (QFile::decodeName(argument) != name)
            continue;
        if (typed && *typed != argument)
            return std::nullopt;
        typed = argument;
    }
    return typed;
}

// The number written as one ASCII digit, as the options' values are: " 6", "06",
// "+6" and a full-width "６" are not; -1 for anything else.
int singleDigit(const QString& value)
{
    if (value.size() != 1 || value[0] < QLatin1Char('0') || value[0] > QLatin1Char('9'))
        return -1;
    return value[0].unicode() - '0';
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

int runUnguarded(int argc, const char* const argv[], unsigned closedAtStart)
{
    const bool outputClosed = (closedAtStart & (1u << STDOUT_FILENO)) != 0;
    QCommandLineParser parser;
    static_assert(kCardCount == 5, "the description says five cards");
    parser.setApplicationDescription(QStringLiteral(
        "すうじみっけ: 5 枚のカードで、思い浮かべた数を当てます。\n"
        "Finds the number you have in mind with five cards. Without options it opens its window.\n"
        "ウィンドウの大きさは、ウィンドウの右クリックメニュー「まどの おおきさ」で選べます"
        "（次の起動から。画面に入らないときは入る大きさ）。\n"
        "The windows' size is chosen in the window's right-click menu, \"まどの おおきさ\", from the next "
        "start; on a screen too small for it they are drawn smaller."));
    const Options options(parser);
    const QCommandLineOption& helpOption = options.help;
    const QCommandLineOption& versionOption = options.version;
    const QCommandLineOption& printOption = options.print;
    const QCommandLineOption& cardsOption = options.cards;
    const QCommandLineOption& dotOption = options.dot;
    const QCommandLineOption& inkOption = options.ink;
    const QCommandLineOption& greyOption = options.grey;
    const QCommandLineOption& paperOption = options.paper;
    const QCommandLineOption& perSheetOption = options.perSheet;

    // "-foo" is the option foo, as Qt's own window options are, not -f -o -o.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList arguments = withoutQtWindowOptions(decoded(argc, argv));
    if (!parser.parse(arguments)) {
        QStringList unknown = parser.unknownOptionNames();
        for (QString& name : unknown)
            name = quotedName(name);
        if (!unknown.isEmpty()) {
            return usageError(QStringLiteral("「%1」というオプションはありません。")
                                  .arg(unknown.join(QStringLiteral("」「"))),
                QStringLiteral("Unknown option '%1'.").arg(unknown.join(QStringLiteral("', '"))));
        }
        return usageError(
            QStringLiteral("コマンドラインが正しくありません。"), quotedName(parser.errorText()));
    }
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        return printOutput(parser.helpText(), outputClosed);
    }
    if (parser.isSet(versionOption)) {
        return printOutput(QStringLiteral("%1 %2\n").arg(
                               QCoreApplication::applicationName(), QCoreApplication::applicationVersion()),
            outputClosed);
    }
    // What follows "--" is no option: a stray word, as a name outside the options is.
    if (!parser.positionalArguments().isEmpty() || endsOptions(arguments)) {
        const QString extra = quotedName(parser.positionalArguments().isEmpty()
                ? QStringLiteral("--")
                : parser.positionalArguments().join(QLatin1Char(' ')));
        return usageError(QStringLiteral("余分な引数があります: %1").arg(extra),
            QStringLiteral("unexpected argument: %1").arg(extra));
    }
    if (parser.isSet(options.openPrint) || parser.isSet(options.openHelp)) {
        const QString opening = parser.isSet(options.openPrint) ? QStringLiteral("--open-print-dialog")
                                                                : QStringLiteral("--open-help");
        QString other;
        for (const QCommandLineOption* option :
            { &printOption, &cardsOption, &dotOption, &inkOption, &greyOption, &paperOption, &perSheetOption,
                &options.rulesPage, &options.answerKey, &options.noNotes }) {
            if (other.isEmpty() && parser.isSet(*option))
                other = QStringLiteral("--") + option->names().constFirst();
        }
        return usageError(
            QStringLiteral("%1 はウィンドウを開きます。%2 と一緒には使えません。").arg(opening, other),
            QStringLiteral("%1 opens the window; it does not go with %2, which prints without one.")
                .arg(opening, other));
    }
    if (!parser.isSet(printOption)) {
        return usageError(
            QStringLiteral("--cards、--dot-cards、--ink-saving、--grayscale、--paper、--per-sheet、"
                           "--rules-page、--answer-key、--no-notes は --print-cards と一緒に使います。"),
            QStringLiteral(
                "--cards, --dot-cards, --ink-saving, --grayscale, --paper, --per-sheet, --rules-page, "
                "--answer-key and --no-notes go with --print-cards."));
    }
    if (parser.values(printOption).size() > 1) {
        return usageError(QStringLiteral("--print-cards は一度だけ指定します。"),
            QStringLiteral("--print-cards is given more than once."));
    }

    CardPrintChoices choices;
    choices.cardCount = singleDigit(parser.value(cardsOption));
    if (!isDeckSize(choices.cardCount)) {
        const QString given = quotedName(parser.value(cardsOption));
        return usageError(QStringLiteral("--cards は %1 のどれかです（「%2」）。")
                              .arg(cardSets().join(QStringLiteral("、")), given),
            QStringLiteral("--cards takes %1, not \"%2\".").arg(englishChoice(cardSets()), given));
    }
    choices.dotCards = parser.isSet(dotOption);
    choices.rulesPage = parser.isSet(options.rulesPage);
    choices.answerKey = parser.isSet(options.answerKey);
    choices.performerPage = !parser.isSet(options.noNotes);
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
        const QString given = quotedName(perSheet);
        return usageError(QStringLiteral("--per-sheet は 1、2、4 のどれかです（「%1」）。").arg(given),
            QStringLiteral("--per-sheet takes 1, 2 or 4, not \"%1\".").arg(given));
    }
    choices.cardsPerSheet = perSheet.toInt();
    if (parser.isSet(paperOption)) {
        const QString paper = parser.value(paperOption);
        const QList<QPageSize::PageSizeId> papers = cardPapers();
        const auto named = std::find_if(papers.begin(), papers.end(), [&paper](QPageSize::PageSizeId id) {
            return paper.compare(paperName(id), Qt::CaseInsensitive) == 0;
        });
        if (named == papers.end()) {
            const QString given = quotedName(paper);
            return usageError(
                QStringLiteral("--paper は A4、B5、B4、A3、Letter のどれかです（「%1」）。").arg(given),
                QStringLiteral("--paper takes A4, B5, B4, A3 or Letter, not \"%1\".").arg(given));
        }
        choices.paper = QPageSize(*named);
    } else {
        choices.paper = defaultPaper();
    }

    const QString path = parser.value(printOption);
    // A control character in the name is shown escaped: a message is always its
    // two lines, and a name cannot drive the terminal.
    const QString shown = quotedName(QDir::toNativeSeparators(path));
    if (path.isEmpty()) {
        return usageError(QStringLiteral("--print-cards のファイル名が空です。"),
            QStringLiteral("--print-cards needs a file name, not an empty one."));
    }
    // Most likely an option put where the name belongs; a file of that name is
    // still reached by a path.
    if (path.startsWith(QLatin1Char('-'))) {
        return usageError(
            QStringLiteral("--print-cards のファイル名「%1」は「-」で始まり、オプションのようです。"
                           "その名前のファイルなら ./%1 と書きます。")
                .arg(shown),
            QStringLiteral("--print-cards takes a file name, and %1 begins with a dash as an option does; "
                           "write ./%1 for a file of that name.")
                .arg(shown));
    }
    const std::optional<QByteArray> fileName = typedFileName(path, argc, argv);
    if (!fileName) {
        return usageError(QStringLiteral("ファイル名「%1」を、入力されたとおりに受け取れません。").arg(shown),
            QStringLiteral("the file name %1 cannot be taken byte for byte as typed.").arg(shown));
    }
    // A standard stream closed at start was given /dev/null in its place: the
    // cards sent there would be lost without a word.
    const int descriptor = wholeFileDescriptor(*fileName);
    const bool closed
        = descriptor >= 0 && descriptor <= STDERR_FILENO && (closedAtStart & (1u << descriptor)) != 0;
    WriteFailure failure = closed ? writeFailure(EBADF) : missingJapaneseFace();
    if (!failure.failed())
        failure = writeCardsPdf(*fileName, choices);
    if (failure.failed()) {
        print(stderr,
            QStringLiteral("suujimikke: カードを「%1」に書き込めません。%2\n"
                           "suujimikke: cannot write the cards to %1: %3\n")
                .arg(shown, failure.japanese, failure.english));
        return 1;
    }
    return 0;
}

} // namespace

bool asksForCommandLineAction(int argc, const char* const argv[])
{
    // Anything but Qt's own window options and the window's own openings: ours,
    // or a mistake that the command line names, with or without a display.
    const QStringList arguments = withoutQtWindowOptions(decoded(argc, argv));
    const auto opensWindow = [](const QString& argument) {
        for (const QLatin1String name : { QLatin1String("open-print-dialog"), QLatin1String("open-help") }) {
            if (argument == QLatin1String("--") + name || argument == QLatin1String("-") + name)
                return true;
        }
        return false;
    };
    return std::any_of(arguments.cbegin() + 1, arguments.cend(),
        [&](const QString& argument) { return !opensWindow(argument); });
}

WindowOpenings windowOpenings(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options(parser);
    // One dash or two, as on the command line.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Whatever else the window is given, it does not look at.
    parser.parse(arguments);
    return { parser.isSet(options.openPrint), parser.isSet(options.openHelp) };
}

int runCommandLine(int argc, const char* const argv[], unsigned closedAtStart)
{
    // Memory that cannot be had ends the program at once, with its message and
    // status 1. An existing file is as it was: it is replaced only by a whole new one.
    try {
        return runUnguarded(argc, argv, closedAtStart);
    } catch (const std::bad_alloc&) {
        endForWantOfMemory();
    }
}

} // namespace suujimikke
