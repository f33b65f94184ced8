// Creates the real desktop and the main window, and nothing else.
#include "main_window/form1.h"
#include "platform/qt_desktop.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>
#include <string_view>

namespace {

// Wayland lets no program place its windows or keep one above the others, and both
// are part of how this program looks and behaves; run through XWayland instead,
// unless the user chose a platform.
void preferX11OnWayland()
{
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    if (chosen && *chosen)
        return;
    const char* session = std::getenv("XDG_SESSION_TYPE");
    const bool wayland
        = (session && std::string_view(session) == "wayland") || std::getenv("WAYLAND_DISPLAY");
    if (wayland && std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

} // namespace

int main(int argc, char* argv[])
{
    preferX11OnWayland();
    QApplication app(argc, argv);
    // The name is ASCII because X11 carries it as the window class, in Latin-1. The
    // Japanese name is in the desktop entry and the main window's title; it is not
    // Qt's display name, which the X11 platform would append to the about window's.
    QApplication::setApplicationName(QStringLiteral("suujimikke"));
    QApplication::setApplicationVersion(QStringLiteral(SUUJIMIKKE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("jp.example.suujimikke"));
    // One look on every desktop, so the fixed layout looks as it was drawn.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    suujimikke::QtDesktop desktop;
    suujimikke::Form1 window(desktop);
    window.moveToOpeningPlace();
    window.show();
    return QApplication::exec();
}
