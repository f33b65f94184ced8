// How a dialog that holds its owner's input is made known to the desktop, decided
// from what the desktop says of itself: Qt's window system and, on X11, the window
// manager's name. A plain function, so that one table covers every desktop, and
// the tests' fake desktop decides as the real one does.
#pragma once

#include <QByteArray>
#include <Qt>

namespace suujimikke {

enum class WindowSystem { X11, Wayland, Other };

struct DialogTreatment
{
    // A transient of its owner: WM_TRANSIENT_FOR on X11, the toplevel's parent on
    // Wayland. Minimised, restored and listed with it.
    bool transient = false;
    // A modal dialog of its owner on X11 (_NET_WM_WINDOW_TYPE_DIALOG with
    // _NET_WM_STATE_MODAL): the window manager itself gives it the keyboard whenever
    // the owner is activated, by Alt+Tab, the task bar, a pager or a program.
    bool modal = false;
    // Left out of KWin's switcher, which lists a modal dialog with its owner anyway.
    bool offKWinSwitcher = false;
    // Frameless, with a title bar of its own: where the desktop's would offer
    // buttons that do nothing, or none at all.
    bool headsItself = false;
    // The desktop may take a shown window out of sight without telling the program.
    bool hiddenUntold = false;
    // The desktop places top-level windows itself and tells the program nowhere.
    bool placedUntold = false;
};

// `windowManager` is the name an X11 window manager gives itself in
// _NET_SUPPORTING_WM_CHECK ("Openbox", "Xfwm4", "KWin", "Metacity", "GNOME Shell"),
// empty where there is none or the window system is not X11.
DialogTreatment dialogTreatment(WindowSystem system, const QByteArray& windowManager);

// The flags of a window that heads itself: its type and "keep above" stay, every
// hint of a title bar goes, and it is frameless.
Qt::WindowFlags headedByItself(Qt::WindowFlags flags);

} // namespace suujimikke
