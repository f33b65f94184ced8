#include "platform/dialog_treatment.h"

namespace suujimikke {

DialogTreatment dialogTreatment(WindowSystem system, const QByteArray& windowManager)
{
    DialogTreatment treatment;
    switch (system) {
    case WindowSystem::Wayland:
        // The compositor keeps a child toplevel above its parent and minimises the
        // two together, but tells the program nothing of it; GNOME draws no title
        // bars, and Qt 6.4 draws its own with minimise and maximise buttons whatever
        // the window asks for.
        treatment.transient = true;
        treatment.headsItself = true;
        treatment.hiddenUntold = true;
        treatment.placedUntold = true;
        break;
    case WindowSystem::X11:
        // Every window manager hands the keyboard to a modal dialog of the window it
        // activates, by whatever way the user activates it, and keeps the dialog
        // above it: openbox, xfwm4, metacity, KWin and GNOME Shell alike. As a bare
        // tool window the main window took the keyboard instead, though it takes no
        // input.
        treatment.transient = true;
        treatment.modal = true;
        treatment.offKWinSwitcher = windowManager == "KWin";
        // The frames of GNOME Shell's window manager from 44 on (Debian 13's 48)
        // show a minimise button on a modal dialog, which it then refuses to
        // minimise: a button that does nothing. Its name says nothing of its
        // version, so under every GNOME Shell the window heads itself, as it does
        // on Wayland.
        treatment.headsItself = windowManager == "GNOME Shell" || windowManager == "Mutter";
        break;
    case WindowSystem::Other:
        break;
    }
    return treatment;
}

Qt::WindowFlags headedByItself(Qt::WindowFlags flags)
{
    // With any title-bar hint left, Qt's Wayland platform would give the window its
    // frame back.
    return (flags & (Qt::WindowType_Mask | Qt::WindowStaysOnTopHint)) | Qt::FramelessWindowHint;
}

} // namespace suujimikke
