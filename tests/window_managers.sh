#!/bin/sh
# The program under real window managers, as a user meets it: for each of openbox,
# xfwm4, metacity and KWin (kwin_x11) that is installed, on a private X server at 1280x1024,
# 1366x768 and 1024x768, it checks what only a window manager shows: the main
# window's place and fixed size against full-screen, maximise and resize requests;
# the about window's keyboard, task-bar and pager hints, place and minimising, and
# how it keeps beside the main window while another program's window is used; that
# the keyboard is never left on the disabled main window, whatever activates it; the
# help window's place. Under KWin it reads what the Alt+Tab switcher lists too.
# Usage: window_managers.sh PROGRAM [WM...]
# Ends with 0 when every check passed, 1 when one failed, and 77 (skipped) when
# there is no X server, window manager or X tool to check with. Each X server picks
# a free display number itself. With
# $SUUJIMIKKE_SCREENSHOTS set to a folder, a picture of each screen is left there.
set -u
program=$1
shift
wms=${*:-openbox xfwm4 metacity kwin_x11}
size_list=${SUUJIMIKKE_SCREEN_SIZES:-1280x1024 1366x768 1024x768}

for tool in Xvfb xkbcomp xdotool xprop xwininfo xdpyinfo wmctrl dbus-daemon xlogo gdbus; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (xvfb, x11-xkb-utils, xdotool, x11-utils, wmctrl, dbus-bin, x11-apps, libglib2.0-bin)"
        exit 77
    fi
done
found=
for wm in $wms; do
    command -v "$wm" >/dev/null && found="$found $wm"
done
if [ -z "$found" ]; then
    echo "skipped: none of $wms is installed"
    exit 77
fi

failures=0
check() { # description, then a command that succeeds when the check holds
    what=$1
    shift
    if "$@"; then
        echo "ok: $label: $what"
    else
        echo "FAILED: $label: $what"
        failures=$((failures + 1))
    fi
}
# Polls a command for up to 10 seconds ($tries tenths), for a machine under load.
tries=100
soon() {
    i=0
    until "$@"; do
        i=$((i + 1))
        [ $i -lt $tries ] || return 1
        sleep 0.1
    done
}
# "x y width height" of a window's inner area, and its frame's "left right top bottom".
inner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
extents() {
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    echo "${e:-0 0 0 0}"
}
# "left top right bottom", both included, of a window's frame.
frame() {
    set -- $(inner "$1") $(extents "$1")
    echo $(($1 - $5)) $(($2 - $7)) $(($1 + $3 - 1 + $6)) $(($2 + $4 - 1 + $8))
}
state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
net_state() { xprop -id "$1" _NET_WM_STATE; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] || [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
visible_named() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -n 1; }
is_shown() { [ -n "$(visible_named "$1")" ]; }
is_gone() { [ -z "$(visible_named "$1")" ]; }
is_iconic() { [ "$(state "$1")" = Iconic ]; }
is_normal() { [ "$(state "$1")" = Normal ]; }
both_iconic() { is_iconic "$main" && is_iconic "$about"; }
both_normal() { is_normal "$main" && is_normal "$about"; }
still_both_shown() { handled && both_normal; }
is_other_shown() { [ -n "$(xdotool search --onlyvisible --class '^xlogo$' 2>/dev/null)" ]; }
has_state() { net_state "$1" | grep -q "$2"; }
lacks_state() { ! has_state "$@"; }
# Whether "l t r b" lies wholly within the screen.
on_screen() { set -- $1; [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -lt "$width" ] && [ "$4" -lt "$height" ]; }
apart() { set -- $1 $2; [ "$3" -lt "$5" ] || [ "$7" -lt "$1" ] || [ "$4" -lt "$6" ] || [ "$8" -lt "$2" ]; }
frame_is_not() { [ "$(frame "$1")" != "$2" ]; }
main_unchanged() { [ "$(inner "$main")" = "$main_inner" ]; }
main_as_it_was() { main_unchanged && lacks_state "$main" '_NET_WM_STATE_\(FULLSCREEN\|MAXIMIZED\)'; }
# Back as it was after a request that the program refuses, or else what it is now.
main_back() { soon main_as_it_was || { echo "     now: $(inner "$main"), $(net_state "$main")"; return 1; }; }
help_on_screen() { on_screen "$(frame "$help")"; }
help_clear_of() { apart "$(frame "$help")" "$1"; }
# Waits until the window manager has handled every request made to it before, as it
# handles them in turn: one more adds a desktop, and another takes it away again.
# Only then does a check that nothing changed say anything. (A state of the window
# itself would not do: xfwm4 ignores some while a window is full-screen.)
desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.*= //p'; }
has_desktops() { [ "$(desktops)" = "$1" ]; }
handled() {
    count=$(desktops)
    [ -n "$count" ] && wmctrl -n $((count + 1)) && soon has_desktops $((count + 1)) &&
        wmctrl -n "$count" && soon has_desktops "$count"
}
# Presses a key by its keycode, as a keyboard does; named as in the keymap, <FK01>
# for F1. Given the key's own name, xdotool looks it up in the keymap and may press
# a modifier with it: under newer keymaps (xkb-data 2.48) F1 came as Alt+F1, which
# is no shortcut of the program.
press() {
    code=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n "s/^ *$1 *= *\([0-9]*\);.*/\1/p")
    [ -n "$code" ] && xdotool key "$code"
}
within() { [ "$1" -le "$2" ] && [ "$1" -ge "-$2" ]; }

home=$(mktemp -d)
. "$(dirname "$0")/x_server.sh"
# KWin's Alt+Tab switcher draws its list with a layout of the user's choice: this
# one writes each entry's title to KWin's log instead, where the check reads it.
layout=$home/switcher-list
mkdir -p "$layout/contents/ui"
cat >"$layout/metadata.json" <<'END'
{
    "KPackageStructure": "KWin/WindowSwitcher",
    "KPlugin": { "Id": "switcher-list", "Name": "switcher-list" },
    "X-Plasma-API": "declarativeappletscript",
    "X-Plasma-MainScript": "ui/main.qml"
}
END
# KWin 5 (Debian 12) and KWin 6 name their switcher's type and module apart.
case $(dpkg-query -W -f='${Version}' kwin-x11 2>/dev/null | sed 's/^[0-9]*://') in
    5.*) switcher_type='import QtQuick 2.0
import org.kde.kwin 2.0 as KWin
KWin.Switcher' ;;
    *) switcher_type='import QtQuick
import org.kde.kwin 3.0 as KWin
KWin.TabBoxSwitcher' ;;
esac
cat >"$layout/contents/ui/main.qml" <<END
$switcher_type {
    id: switcher
    Item {
        Repeater {
            model: switcher.visible ? switcher.model : null
            delegate: Item {
                Component.onCompleted: console.log("switcher lists: " + caption)
            }
        }
    }
}
END
# Each window manager starts as on a new account and session, with nothing kept
# from the one before: its settings, and its runtime folder.
new_account() {
    account=$(mktemp -d -p "$home")
    mkdir -p "$account/.config" "$account/.local/share/kwin/tabbox" "$account/runtime"
    chmod 700 "$account/runtime"
    cp -R "$layout" "$account/.local/share/kwin/tabbox/"
    printf '[TabBox]\nLayoutName=switcher-list\n' >"$account/.config/kwinrc"
}
# The titles the switcher has listed since line $1 of KWin's log.
listed() { tail -n +"$1" "$home/wm.log" | sed -n 's/.*switcher lists: //p'; }
has_listed() { [ "$(listed "$1" | grep -c "$2")" -ge 1 ]; }
lines() { wc -l <"$home/wm.log"; }
# From the other program's window, Alt held and Tab pressed until the switcher
# has listed its windows (from line $from of the log), then let go. On a busy
# machine the shortcut service may not have taken the key yet: a press that
# shows no switcher within 3 seconds is tried again, twice at most.
switch_from_other() {
    for attempt in 1 2 3; do
        xdotool windowactivate "$other" 2>/dev/null
        soon focused "$other"
        from=$(($(lines) + 1))
        xdotool keydown alt key Tab
        tries=30
        soon has_listed "$from" xlogo
        shown=$?
        tries=100
        xdotool keyup alt
        [ $shown -eq 0 ] && return 0
    done
    return 1
}
# Whether KWin's Alt+Tab is known to the shortcut service, which KWin starts and
# which must have taken the key before it is pressed.
has_alt_tab() {
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus.address") gdbus call --session --dest org.kde.kglobalaccel \
        --object-path /component/kwin --method org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null |
        grep -q "'Walk Through Windows'"
}
app= wmpid= xvfb= bus=
# Ended, if not yet waited for.
wm_gone() { ! kill -0 "$wmpid" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$wmpid/status" 2>/dev/null; }
stop_all() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    if [ -n "$wmpid" ]; then
        kill -TERM -- "-$wmpid" 2>/dev/null || kill "$wmpid" 2>/dev/null
        # Gone before its X server goes: KWin, losing its server, starts itself
        # again, and took the next run's server, which has the same number.
        soon wm_gone || kill -KILL -- "-$wmpid" 2>/dev/null
        wait "$wmpid" 2>/dev/null
    fi
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    # The window manager's own session bus, and what it started, go with it.
    [ -n "$bus" ] && kill "$bus" 2>/dev/null
    app= wmpid= xvfb= bus=
}
trap 'stop_all; rm -rf "$home"' EXIT
trap 'exit 1' INT TERM

for wm in $found; do
    for size in $size_list; do
        label="$wm $size"
        width=${size%x*}
        height=${size#*x}
        if ! start_x_server "$size"; then
            echo "FAILED: $label: the X server did not start"
            failures=$((failures + 1))
            stop_all
            continue
        fi
        dbus-daemon --session --fork --print-pid 4 --print-address 5 4>"$home/bus.pid" 5>"$home/bus.address"
        bus=$(head -n 1 "$home/bus.pid")
        new_account
        DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus.address") HOME="$account" XDG_CONFIG_HOME="$account/.config" \
            XDG_RUNTIME_DIR="$account/runtime" \
            QT_LOGGING_RULES=qml=true setsid "$wm" >"$home/wm.log" 2>&1 &
        wmpid=$!
        # A window manager starting on a busy machine takes its time.
        tries=300
        started=true
        soon sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || started=false
        tries=100
        if ! $started; then
            echo "FAILED: $label: $wm did not start:"
            tail -n 5 "$home/wm.log"
            failures=$((failures + 1))
            stop_all
            continue
        fi
        sleep 0.5
        "$program" >"${SUUJIMIKKE_PROGRAM_LOG:-$home/program.log}" 2>&1 &
        app=$!

        main=
        tries=300
        soon is_shown 'すうじみっけ' && main=$(visible_named '^すうじみっけ$')
        tries=100
        if [ -z "$main" ]; then
            echo "FAILED: $label: the main window did not open"
            failures=$((failures + 1))
        else
            # Where the screen allows, the inner area, menu bar included, at (190, 90),
            # once the window manager has framed it.
            main_inner="190 90 664 595"
            check "main window at its place, 664 x 595" soon main_unchanged
            main_inner=$(inner "$main")
            set -- $main_inner
            mx=$1 my=$2 menu=$(($4 - 577))
            check "main window whole on screen with its frame" on_screen "$(frame "$main")"
            # Each request, once handled, may leave a state that the program then
            # takes back: it is waited for, and a change that stays is a failure.
            wmctrl -i -r "$main" -b add,fullscreen
            check "the window manager handled the full-screen request" handled
            check "main window keeps its size and place against full screen" main_back
            wmctrl -i -r "$main" -b remove,fullscreen
            wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz
            check "the window manager handled the maximise request" handled
            check "main window keeps its size and place against maximise" main_back
            wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
            xdotool windowsize "$main" 800 700
            check "the window manager handled the resize request" handled
            check "main window keeps its size against a resize" main_back

            # The menu item, then Enter at once: the about window must have the keyboard.
            xdotool mousemove $((mx + 15)) $((my + 9)) click 1
            about=
            soon is_shown 'バージョン情報' && about=$(visible_named 'バージョン情報')
            if [ -z "$about" ]; then
                echo "FAILED: $label: the about window did not open"
                failures=$((failures + 1))
            else
                check "about window has the keyboard" soon focused "$about"
                check "about window kept above" has_state "$about" _NET_WM_STATE_ABOVE
                check "about window has no task-bar button" has_state "$about" _NET_WM_STATE_SKIP_TASKBAR
                set -- $(frame "$main") $(frame "$about")
                dx=$((($5 + $7) - ($1 + $3)))
                dy=$((($6 + $8) - ($2 + $4)))
                check "about window centred on the main window, frames counted, within 8 px ($((dx / 2)), $((dy / 2)))" \
                    within $((dx / 2)) 8
                check "... and vertically" within $((dy / 2)) 8
                check "about window has no place in the pager" has_state "$about" _NET_WM_STATE_SKIP_PAGER
                [ -n "${SUUJIMIKKE_SCREENSHOTS:-}" ] && import -window root "$SUUJIMIKKE_SCREENSHOTS/$wm-$size-about.png"

                # Another program's window, in the screen's corner, clear of ours.
                xlogo -geometry 120x120-0-0 >/dev/null 2>&1 &
                logo=$!
                other=
                soon is_other_shown && other=$(xdotool search --onlyvisible --class '^xlogo$' | head -n 1)
                if [ -z "$other" ]; then
                    echo "FAILED: $label: no other program's window opened"
                    failures=$((failures + 1))
                else
                    xdotool windowactivate "$other" 2>/dev/null
                    check "another program's window takes the keyboard" soon focused "$other"
                    # KWin once hid the about window then, and the program took that
                    # for a minimise; the click that follows finds nothing if so.
                    check "... and leaves both windows shown" still_both_shown
                    xdotool mousemove $((mx + 40)) $((my + menu + 40)) click 1
                    check "a click on the main window gives the keyboard back to the about window" soon focused "$about"
                    check "... both windows shown" both_normal
                    # Whatever activates the main window, the window manager
                    # hands the keyboard on to the about window, as to a modal
                    # dialog, and Enter still reaches it: a task bar or a pager
                    # (_NET_ACTIVE_WINDOW), or Alt+Tab from another program.
                    xdotool windowactivate "$other" 2>/dev/null
                    soon focused "$other"
                    xdotool windowactivate "$main" 2>/dev/null
                    check "the main window activated, as from the task bar, gives the about window the keyboard" \
                        soon focused "$about"
                    if [ "$wm" != kwin_x11 ]; then
                        xdotool windowactivate "$other" 2>/dev/null
                        soon focused "$other"
                        xdotool key alt+Tab
                        check "Alt+Tab back to the program gives the about window the keyboard" soon focused "$about"
                    fi
                    if [ "$wm" = kwin_x11 ] && grep -aq "Couldn't start kglobalaccel" "$home/wm.log"; then
                        # Where the service is not installed: on Debian 13 it is a
                        # package KWin only recommends (kglobalacceld).
                        echo "note: $label: KWin did not reach its shortcut service; no Alt+Tab to check"
                    elif [ "$wm" = kwin_x11 ]; then
                        soon has_alt_tab
                        check "Alt+Tab shows the switcher" switch_from_other
                        check "the switcher lists the two windows once ($(listed "$from" | tr '\n' ' '))" \
                            [ "$(listed "$from" | grep -c 'すうじみっけ\|バージョン情報')" -eq 1 ]
                        check "Alt+Tab back to the program gives the about window the keyboard" soon focused "$about"
                    fi
                fi
                kill "$logo" 2>/dev/null && wait "$logo" 2>/dev/null

                xdotool windowminimize "$about"
                check "minimising the about window minimises both" soon both_iconic
                xdotool windowactivate "$main" 2>/dev/null
                check "bringing back the main window brings back both" soon both_normal
                check "... with the keyboard on the about window" soon focused "$about"
                xdotool windowminimize "$main"
                check "minimising the main window minimises both" soon both_iconic
                xdotool windowactivate "$main" 2>/dev/null
                check "bringing it back brings back both" soon both_normal
                soon focused "$about"
                xdotool key Return
                xdotool keyup Return
                check "Enter closes the about window" soon is_gone 'バージョン情報'
            fi

            # F1 works only if the main window has its input back.
            check "the main window has the keyboard back" soon focused "$main"
            press '<FK01>'
            help=
            soon is_shown 'あそびかた' && help=$(visible_named 'あそびかた')
            if [ -z "$help" ]; then
                echo "FAILED: $label: F1 opened no help window"
                failures=$((failures + 1))
            else
                # Placed again by the program once the window manager has framed it.
                check "help window whole on screen with its frame" soon help_on_screen
                # The result box and the commands, in the layout's pixels.
                commands="$((mx + 496)) $((my + menu + 24)) $((mx + 640)) $((my + menu + 552))"
                check "help window clear of the result box and the commands" soon help_clear_of "$commands"
                set -- $(frame "$main")
                if [ $(($3 + 350)) -lt "$width" ]; then
                    check "help window beside the main window, covering none of it" soon help_clear_of "$(frame "$main")"
                fi
                [ -n "${SUUJIMIKKE_SCREENSHOTS:-}" ] && import -window root "$SUUJIMIKKE_SCREENSHOTS/$wm-$size-help.png"
                # Zoomed to its largest for a class, it grows by the same rules.
                normal_frame=$(frame "$help")
                xdotool key --repeat 12 --delay 50 ctrl+plus
                check "Ctrl++ grows the help window" soon frame_is_not "$help" "$normal_frame"
                check "zoomed help window whole on screen" soon help_on_screen
                check "zoomed help window clear of the result box and the commands" soon help_clear_of "$commands"
                set -- $(frame "$main")
                if [ $(($3 + 350)) -lt "$width" ]; then
                    check "zoomed help window beside the main window" soon help_clear_of "$(frame "$main")"
                fi
                [ -n "${SUUJIMIKKE_SCREENSHOTS:-}" ] && import -window root "$SUUJIMIKKE_SCREENSHOTS/$wm-$size-help-zoomed.png"
                xdotool key Escape
                xdotool keyup Escape
                check "Esc closes the help window" soon is_gone 'あそびかた'
            fi

            # The desktop entry's action 「あそびかた」: the window opens with the help
            # window placed as F1 places it.
            kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
            "$program" --open-help >>"${SUUJIMIKKE_PROGRAM_LOG:-$home/program.log}" 2>&1 &
            app=$!
            help=
            soon is_shown 'あそびかた' && help=$(visible_named 'あそびかた')
            main=$(visible_named '^すうじみっけ$')
            if [ -z "$help" ] || [ -z "$main" ]; then
                echo "FAILED: $label: --open-help opened no help window"
                failures=$((failures + 1))
            else
                check "--open-help: help window whole on screen" soon help_on_screen
                check "--open-help: help window clear of the result box and the commands" \
                    soon help_clear_of "$((mx + 496)) $((my + menu + 24)) $((mx + 640)) $((my + menu + 552))"
                set -- $(frame "$main")
                if [ $(($3 + 350)) -lt "$width" ]; then
                    check "--open-help: help window beside the main window" soon help_clear_of "$(frame "$main")"
                fi
            fi
        fi

        stop_all
    done
done

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed"
    exit 1
fi
echo "every check passed"
