#include "printing/print_command.h"

#include "core/decks.h"
#include "printing/card_pages.h"
#include "printing/card_pdf.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include <unistd.h>

namespace suujimikke {

namespace {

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
        QStringLiteral("カードの枚数: 5 (1〜31)、6 (1〜63)、7 (1〜127)。\n"
                       "The number of cards: 5 (1-31), 6 (1-63) or 7 (1-127)."),
        QStringLiteral("5|6|7"), QStringLiteral("5") };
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
        parser.addOptions({ print, cards, dot, ink, grey, paper, perSheet, openPrint, openHelp });
    }

    // The options that ask for an action without a window.
    QStringList names() const
    {
        QStringList all { QStringLiteral("help-all") };
        for (const QCommandLineOption* option :
            { &help, &version, &print, &cards, &dot, &ink, &grey, &paper, &perSheet })
            all += option->names();
        return all;
    }
};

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

// Needs no memory of its own.
void reportOutOfMemory()
{
    std::fputs("suujimikke: メモリが足りません。\nsuujimikke: not enough memory\n", stderr);
    std::fflush(stderr);
}

[[noreturn]] void endOnTerminate()
{
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            reportOutOfMemory();
            std::_Exit(1);
        } catch (...) {
        }
    }
    std::abort();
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

int runUnguarded(const QStringList& arguments, int argc, const char* const argv[], bool outputClosed)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "すうじみっけ: 5 枚のカードで、思い浮かべた数を当てます。\n"
        "Finds the number you have in mind with five cards. Without options it opens its window."));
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

    if (!parser.parse(arguments))
        return usageError(QStringLiteral("コマンドラインが正しくありません。"), parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        return printOutput(parser.helpText(), outputClosed);
    }
    if (parser.isSet(versionOption)) {
        return printOutput(QStringLiteral("%1 %2\n").arg(
                               QCoreApplication::applicationName(), QCoreApplication::applicationVersion()),
            outputClosed);
    }
    if (parser.isSet(options.openPrint) || parser.isSet(options.openHelp)) {
        return usageError(QStringLiteral("--open-print-dialog と --open-help はウィンドウを開きます。"
                                         "--print-cards などと一緒には使えません。"),
            QStringLiteral("--open-print-dialog and --open-help open the window; they do not go with "
                           "--print-cards and its options."));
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
    if (path.isEmpty()) {
        return usageError(QStringLiteral("--print-cards のファイル名が空です。"),
            QStringLiteral("--print-cards needs a file name, not an empty one."));
    }
    const std::optional<QByteArray> fileName = typedFileName(path, argc, argv);
    if (!fileName) {
        return usageError(QStringLiteral("ファイル名「%1」を、入力されたとおりに受け取れません。").arg(shown),
            QStringLiteral("the file name %1 cannot be taken byte for byte as typed.").arg(shown));
    }
    const WriteFailure failure = writeCardsPdf(*fileName, choices);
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
    QCommandLineParser parser;
    const QStringList names = Options(parser).names();
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        std::string_view name;
        if (argument.substr(0, 2) == "--")
            name = argument.substr(2, argument.find('=') - 2);
        else if (argument.size() == 2 && argument[0] == '-')
            name = argument.substr(1);
        if (!name.empty() && names.contains(QLatin1String(name.data(), qsizetype(name.size()))))
            return true;
    }
    return false;
}

WindowOpenings windowOpenings(const QStringList& arguments)
{
    QCommandLineParser parser;
    const Options options(parser);
    // Whatever else the window is given, it does not look at.
    parser.parse(arguments);
    return { parser.isSet(options.openPrint), parser.isSet(options.openHelp) };
}

int runCommandLine(const QStringList& arguments, int argc, const char* const argv[], bool outputClosed)
{
    // Memory that cannot be had is reported as any other failure, and an existing
    // file is left as it was: the file is written only after the pages are drawn.
    // Running out inside Qt can end where an exception may not pass (a painter's
    // destructor that finishes the document), which ends the program through
    // std::terminate; there, too, the same message and status.
    std::set_terminate(endOnTerminate);
    try {
        return runUnguarded(arguments, argc, argv, outputClosed);
    } catch (const std::bad_alloc&) {
        reportOutOfMemory();
        return 1;
    }
}

RuntimeFolderForCommandLine::RuntimeFolderForCommandLine()
{
    const char* session = std::getenv("XDG_RUNTIME_DIR");
    if (session && *session)
        return;
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern
        = std::string(temporary && *temporary == '/' ? temporary : "/tmp") + "/suujimikke-XXXXXX";
    // mkdtemp makes it 0700 and ours, as a runtime folder must be.
    if (!::mkdtemp(pattern.data()))
        return;
    m_made = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_made.c_str(), 1);
}

RuntimeFolderForCommandLine::~RuntimeFolderForCommandLine()
{
    if (m_made.empty())
        return;
    ::unsetenv("XDG_RUNTIME_DIR");
    // Qt only looks into it; should anything have been put there, it stays
    // rather than be removed unseen.
    ::rmdir(m_made.c_str());
}

} // namespace suujimikke
