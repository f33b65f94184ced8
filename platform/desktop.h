// What the windows need from the desktop and a test cannot give them: the bell,
// keeping a window above the others and off the task bar, opening an address in a
// browser, telling the user that something failed, and having a screen reader say
// something. The windows take it by reference; main.cpp owns
// the real one, tests pass a fake that records the calls.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace suujimikke {

class Desktop
{
public:
    virtual ~Desktop() = default;

    // The system's standard beep, once.
    virtual void beep() = 0;

    // Keeps a top-level window above every window that is not kept above itself.
    // Called before the window is first shown; failing quietly is acceptable.
    virtual void keepAbove(QWidget& window) = 0;

    // Gives a top-level window no task-bar button and no place in the pager of its
    // own, whatever the window manager makes of its type. Called before the window
    // is first shown, after keepAbove; failing quietly is acceptable.
    virtual void keepOffTaskBar(QWidget& window) = 0;

    // Makes a top-level window that holds `owner`'s input a dialog of it for the
    // desktop (dialogTreatment() decides how): on X11 a modal dialog and transient
    // of the owner, to which every window manager gives the keyboard whenever the
    // owner is activated, by Alt+Tab, a task bar, a pager, the overview or a
    // program, and which it minimises, restores and lists with the owner; on
    // Wayland the owner's child toplevel. Called before the window is first shown.
    // Checked under openbox 3.6, xfwm4 4.18, metacity 3.46, KWin 5.27 and GNOME
    // Shell 43 (Debian 12) and 48 (Debian 13); KWin alone is told to leave the
    // dialog out of its switcher, which lists it with its owner anyway.
    virtual void tieToOwner(QWidget& window, QWidget& owner) = 0;

    // Leaves a dialog's title bar to the window itself where the desktop's own would
    // offer more than the title and a close box: on Wayland, where GNOME draws no
    // title bars and Qt draws its own, with minimise and maximise buttons whatever
    // the window asks for (Qt 6.4, Debian 12; Qt 6.8 draws GNOME's, with buttons
    // of its own choosing, Debian 13), and under GNOME Shell on X11, whose frames
    // show a minimise button on a modal dialog that the shell will not minimise
    // (GNOME Shell 48, Debian 13; 43 does not, but cannot be told apart by name).
    // The window is then made frameless and the answer is true; elsewhere nothing
    // changes. Called before the window is first shown.
    virtual bool leaveTitleBarToWindow(QWidget& window) = 0;

    // Whether the desktop may take a shown window of this program out of sight without
    // telling it: on Wayland the compositor minimises a window on its own and no
    // program hears of it (GNOME Shell 43 and 48).
    virtual bool hidesWindowsUntold() = 0;

    // Whether the desktop places a top-level window where it chooses and tells the
    // program nowhere, its own windows included: on Wayland. A window can then
    // choose only its size.
    virtual bool placesWindowsUntold() = 0;

    // Opens the address in a new browser window without waiting for the page. When
    // no browser could be started, calls `failed` with the reason: at once, or from
    // the event loop once the desktop's opener has said so.
    virtual void openAddress(const QUrl& address, const std::function<void(const QString& reason)>& failed)
        = 0;

    // Tells the user that something failed; `parent` may be null.
    virtual void reportFailure(QWidget* parent, const QString& message) = 0;

    // Has a screen reader, if one runs, say the words now for the window, leaving
    // the keyboard focus and everything the window shows as they are.
    virtual void announce(QWidget& window, const QString& words) = 0;
};

} // namespace suujimikke
