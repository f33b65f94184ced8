// The program's start: guards the process (standard streams, thread stacks, memory
// running out), chooses Qt's platform and creates the application, then either runs
// the command line's action with no window or creates the real desktop and the main window.
#include "main_window/main_window.h"
#include "main_window/size_choice.h"
#include "platform/application.h"
#include "platform/frame_extents.h"
#include "platform/qt_desktop.h"
#include "platform/scale_factor.h"
#include "printing/print_command.h"
#include "startup/font_list.h"
#include "startup/out_of_memory.h"
#include "startup/platform_choice.h"
#include "startup/runtime_folder_for_command_line.h"
#include "widgets/fonts.h"
#include "widgets/window_scale.h"

#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// A program started with standard input, output or error closed would hand that
// descriptor to the first file it opens, the X connection among them, and then
// write diagnostics into it. /dev/null takes any closed one first. Returns which
// were closed, a bit (1 << fd) for each: the command line writes nothing through
// them, and help and version report a closed standard output as a failure.
unsigned keepStandardStreamsOpen()
{
    unsigned closed = 0;
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closed |= 1u << fd;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
    return closed;
}

// Qt's helper threads, the X event reader and the session-bus connection among
// them, each reserve a thread stack of the stack limit's size (8 MiB as a rule) of
// address space. Under a tight address-space limit the bus thread then cannot be
// created, and Qt waits for it for ever before the window is shown. They need a
// small part of that; the main thread's stack is not affected.
void reserveSmallerThreadStacks()
{
    constexpr std::size_t kThreadStackBytes = 1024 * 1024;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return;
    if (pthread_attr_setstacksize(&attributes, kThreadStackBytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

bool named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

std::string valueOf(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// Which display the platform tried, in the user's words.
std::string displayName(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "-display" || std::string_view(argv[i]) == "--display")
            return argv[i + 1];
    }
    if (named("DISPLAY"))
        return std::getenv("DISPLAY");
    if (named("WAYLAND_DISPLAY"))
        return std::getenv("WAYLAND_DISPLAY");
    return {};
}

// Named before the application exists, which takes its own options out of argv.
std::string g_display;
// The command line's private runtime folder, while the application is made.
std::optional<suujimikke::RuntimeFolderForCommandLine>* g_runtimeFolder = nullptr;
bool g_commandLine = false;
// What Qt says while the application is made, kept until it is known whether the
// application could be made: if not, the program's own reason is all there is
// to read.
std::vector<std::string> g_startUpNotes;

// What loading a platform of Qt's and opening its connection take, at the least.
constexpr unsigned long kRoomToStartThePlatform = 32ul * 1024 * 1024;

// While the application is being created, Qt's own account of a platform that
// cannot start ends in an abort, a core file and advice to reinstall. Without a
// display there is nothing to reinstall: say which display could not be opened and
// end with status 1. Qt's notes on platforms it tried and passed over are dropped.
void startUpMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        if (g_runtimeFolder)
            g_runtimeFolder->reset();
        // Qt could not even open its platform's plugin when the process may open
        // no more than a few files: that, not the display, is the reason. Qt
        // has closed what it opened by now, so a few are tried, not one.
        int probes[8];
        int opened = 0;
        int error = 0;
        for (; opened < 8; ++opened) {
            probes[opened] = open("/", O_PATH | O_CLOEXEC);
            if (probes[opened] < 0) {
                error = errno;
                break;
            }
        }
        while (opened > 0)
            close(probes[--opened]);
        if (error == EMFILE || error == ENFILE) {
            std::fputs(error == EMFILE
                    ? "suujimikke: 開いているファイルが多すぎて起動できません（ulimit -n）。\n"
                      "suujimikke: too many open files to start (the limit of ulimit -n).\n"
                    : "suujimikke: システム全体で開いているファイルが多すぎて起動できません。\n"
                      "suujimikke: too many open files in the system to start.\n",
                stderr);
            std::fflush(stderr);
            _exit(1);
        }
        // Nor is the display the reason when there is no room left to load Qt's
        // platform and open a connection in.
        if (!suujimikke::roomFor(kRoomToStartThePlatform))
            suujimikke::endForWantOfMemory();
        for (const std::string& note : g_startUpNotes)
            std::fprintf(stderr, "%s\n", note.c_str());
        const std::string& display = g_display;
        if (display.empty()) {
            std::fputs(
                "suujimikke: ディスプレイがありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。\n"
                "suujimikke: no display is set; start it in a graphical session (X11 or Wayland).\n",
                stderr);
        } else {
            std::fprintf(stderr,
                "suujimikke: "
                "ディスプレイ「%s」を開けません。グラフィカルなセッションの中で起動してください。\n"
                "suujimikke: cannot open display %s; start it in a graphical session (X11 or Wayland).\n",
                display.c_str(), display.c_str());
        }
        std::fflush(stderr);
        _exit(1);
    }
    if (context.category && std::string_view(context.category).rfind("qt.qpa", 0) == 0)
        return;
    // The command line needs no runtime folder: where none could be made for it
    // (a read-only /tmp), Qt's complaint of its own fallback is no concern of a print.
    if (g_commandLine && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    g_startUpNotes.push_back(message.toLocal8Bit().toStdString());
}

} // namespace

int main(int argc, char* argv[])
{
    const unsigned closedAtStart = keepStandardStreamsOpen();
    reserveSmallerThreadStacks();
    suujimikke::endUncaughtOutOfMemory();

    // Printing to a file, help and version need no display and show no window; a
    // Wayland session is asked for XWayland first. The platform is an argument to
    // this process, not an environment variable, so nothing it starts (a browser
    // from the about window's link) inherits it.
    const bool commandLine = suujimikke::asksForCommandLineAction(argc, argv);
    g_commandLine = commandLine;
    std::vector<std::string> chosen
        = suujimikke::applicationArguments(std::vector<std::string>(argv, argv + argc), commandLine,
            { valueOf("QT_QPA_PLATFORM"), valueOf("XDG_SESSION_TYPE"), valueOf("WAYLAND_DISPLAY") });
    std::vector<char*> arguments;
    for (std::string& argument : chosen)
        arguments.push_back(argument.data());
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    g_display = displayName(argc, argv);

    // The menu bar is part of our layout: it stays in the window, and no global
    // menu service is asked for on the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    const QtMessageHandler previous = qInstallMessageHandler(startUpMessages);
    // The few fonts the program draws with, for the windows and the printed cards
    // alike: Qt never reads all the fonts a desktop installs.
    suujimikke::useOwnFontList();
    std::optional<suujimikke::RuntimeFolderForCommandLine> runtimeFolder;
    if (commandLine)
        runtimeFolder.emplace();
    // The windows' size the user chose, which Qt takes as the application is made.
    suujimikke::ScaleFactor scale(commandLine ? 1 : suujimikke::readSizeChoice() / 100.0);
    g_runtimeFolder = &runtimeFolder;
    suujimikke::Application app(count, arguments.data());
    g_runtimeFolder = nullptr;
    scale.restoreEnvironment();
    runtimeFolder.reset();
    qInstallMessageHandler(previous);
    for (const std::string& note : g_startUpNotes)
        std::fprintf(stderr, "%s\n", note.c_str());
    g_startUpNotes.clear();

    // The name is ASCII because X11 carries it as the window class, in Latin-1. The
    // Japanese name is in the desktop entry and the main window's title; it is not
    // Qt's display name, which the X11 platform would append to the about window's.
    QApplication::setApplicationName(QStringLiteral("suujimikke"));
    QApplication::setApplicationVersion(QStringLiteral(SUUJIMIKKE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("jp.example.suujimikke"));
    if (commandLine)
        return suujimikke::runCommandLine(argc, argv, closedAtStart);

    suujimikke::QtDesktop desktop;
    return app.runWindows(desktop, [&] {
        suujimikke::MainWindow window(desktop);
        // A window too large for the screen at this scale has its title bar or its
        // commands out of reach: the program starts again smaller, before it shows.
        const suujimikke::ScreenFit fit
            = suujimikke::fitOnScreen(window, suujimikke::frameExtentsBeforeShown, scale.inEffect());
        if (fit.factor < 1 && scale.mayRestart())
            scale.restartSmaller(fit.factor, argv);
        window.moveToOpeningPlace(fit.frame);
        window.show();
        const suujimikke::WindowOpenings openings = suujimikke::windowOpenings(QApplication::arguments());
        window.openOnceShown(openings.help, openings.printDialog);
        // Without a face that writes Japanese every text but the captions is dots:
        // said once the window is up, in English too, which a Latin face draws.
        if (!suujimikke::gothicWritesJapanese()) {
            QTimer::singleShot(0, &window, [&window, &desktop] {
                desktop.reportFailure(&window,
                    QStringLiteral(
                        "日本語を書けるフォントがありません。文字は「・」になり、カードは印刷できません。\n"
                        "No font that writes Japanese could be loaded: text shows as dots, and no cards "
                        "can be printed. Install fonts-ipafont-gothic."));
            });
        }
        return QApplication::exec();
    });
}
