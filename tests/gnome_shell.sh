#!/bin/sh
# The program under GNOME Shell, Debian's default desktop, as a user meets it: in a
# private headless GNOME Shell session (Wayland with XWayland, 1280x1024), once on
# the program's own path, which takes XWayland, and once on native Wayland
# (QT_QPA_PLATFORM=wayland). It checks what only the shell shows: the about
# window's keyboard, its place in no switcher, its hand-back of the keyboard after a
# click on the main window, its own title bar on native Wayland, that the keyboard
# is never left on the disabled main window, whatever activates it, and that it is
# never left alone nor lost when either window is minimised and brought back.
# Usage: gnome_shell.sh PROGRAM
# The session comes from desktops/with-gnome, and desktops/gnome/shell talks to it.
# Ends with 0 when every check passed, 1 when one failed, and 77 (skipped) when
# GNOME Shell or XWayland is missing, or no session came up.
# Every check polls for the change it waits for and fails when it does not come
# within its time.
set -u
here=$(cd "$(dirname "$0")" && pwd)
desktops=$here/desktops

if [ "${1:-}" != --inside ]; then
    program=$1
    for tool in gnome-shell Xwayland dbus-run-session gdbus python3; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is missing (gnome-shell, xwayland, dbus-bin, libglib2.0-bin, python3)"
            exit 77
        fi
    done
    # A session that never came up ran none of our checks: the shell of this release
    # may refuse the session's helpers (with-gnome says why). Its path is skipped,
    # and the whole check when neither came up.
    ran=$(mktemp -d)
    trap 'rm -rf "$ran"' EXIT
    status=77
    for path in xwayland wayland; do
        if sh "$desktops/with-gnome" 1280x1024 sh "$0" --inside "$program" "$path" "$desktops" "$ran/$path"; then
            [ $status -eq 1 ] || status=0
        elif [ -e "$ran/$path" ]; then
            status=1
        else
            echo "skipped: GNOME $path: the session did not come up"
        fi
    done
    [ $status -eq 0 ] && echo "every check passed"
    exit $status
fi

program=$2 path=$3 desktops=$4
: >"$5"
shell=$desktops/gnome/shell
main_title='すうじみっけ'
about_title='バージョン情報'
help_title='あそびかた'
failures=0
check() { # description, then a command that succeeds when the check holds
    what=$1
    shift
    if "$@"; then
        echo "ok: GNOME $path: $what"
    else
        echo "FAILED: GNOME $path: $what"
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
# One fact of a window as the shell sees it: a field of `shell windows --json`
# (frame, client, minimized, showing, above, skip_taskbar, alt_tab, focus, kind,
# transient_for) of the program's last window whose title begins so; "none" when
# there is no such window.
fact() {
    "$shell" windows --json | python3 -c '
import json, sys
title, key = sys.argv[1], sys.argv[2]
ws = [w for w in json.load(sys.stdin) if w["pid"] == int(sys.argv[3]) and w["title"].startswith(title)]
if not ws:
    print("none")
else:
    v = ws[-1][key]
    print(" ".join(map(str, v)) if isinstance(v, list) else {True: "yes", False: "no", None: "none"}.get(v, v))
' "$1" "$2" "$app"
}
is() { [ "$(fact "$1" "$2")" = "$3" ]; }
has_focus() { is "$1" focus yes; }
showing() { is "$1" showing yes; }
hidden() { is "$1" showing no; }
gone() { is "$1" showing none; }
both_hidden() { hidden "$main_title" && hidden "$about_title"; }
both_showing() { showing "$main_title" && showing "$about_title"; }
not_in_overview() { ! "$shell" overview | grep -q "^$1"; }
above_main() {
    "$shell" windows --json | python3 -c '
import json, sys
ws = [w["title"] for w in json.load(sys.stdin)]
sys.exit(0 if sys.argv[1] in ws and sys.argv[2] in ws and ws.index(sys.argv[1]) > ws.index(sys.argv[2]) else 1)
' "$about_title" "$main_title"
}
within() { [ "$1" -le "$2" ] && [ "$1" -ge "-$2" ]; }
# Whether a frame "x y width height" leaves the result box and the commands, in
# the layout's pixels from the main window's inner area, uncovered.
clear_of_commands() {
    set -- $1
    [ $(($1 + $3)) -le $((mx + 496)) ] || [ "$1" -gt $((mx + 640)) ] ||
        [ $(($2 + $4)) -le $((my + menu + 24)) ] || [ "$2" -gt $((my + menu + 552)) ]
}

if [ "$path" = wayland ]; then
    QT_QPA_PLATFORM=wayland "$program" >"${SUUJIMIKKE_PROGRAM_LOG:-/dev/null}" 2>&1 &
else
    "$program" >"${SUUJIMIKKE_PROGRAM_LOG:-/dev/null}" 2>&1 &
fi
app=$!
trap 'kill $app 2>/dev/null' EXIT

kind=x11
[ "$path" = wayland ] && kind=wayland
if ! soon showing "$main_title"; then
    echo "FAILED: GNOME $path: the main window did not open"
    exit 1
fi
check "main window is a $kind window" is "$main_title" kind "$kind"
# The main window's inner area, 664 pixels wide, its menu bar on top of the
# layout's 577 pixels. On Wayland the client area holds the title bar that Qt
# draws around it, and its edges or shadows, alike left, right and below, whose
# sizes differ between Qt's versions (a 30-pixel bar and 3-pixel edges in Qt 6.4,
# GNOME's bar in shadows of 10 pixels in Qt 6.8): they are found from the
# window's own size.
set -- $(fact "$main_title" client)
edge=$((($3 - 664) / 2))
mx=$(($1 + edge)) my=$(($2 + $4 - edge - 595)) menu=18

# The menu item, then the about window must have the keyboard. A window just
# shown may not take clicks yet on a busy machine: the item is clicked again when
# nothing opened within 5 seconds, three times at most.
click_menu() {
    tries=50
    for attempt in 1 2 3; do
        "$shell" click $((mx + 15)) $((my + 9))
        soon showing "$about_title" && break
    done
    tries=100
    showing "$about_title"
}
open_about() { click_menu && soon has_focus "$about_title"; }
if ! click_menu; then
    echo "FAILED: GNOME $path: the about window did not open"
    exit 1
fi
check "about window has the keyboard" soon has_focus "$about_title"
check "about window is a transient of the main window" is "$about_title" transient_for "$main_title"
check "about window above the main window" above_main
if [ "$path" = xwayland ]; then
    check "about window kept above" is "$about_title" above yes
    check "about window not in Alt+Tab" is "$about_title" alt_tab no
    check "about window has no task-bar entry" is "$about_title" skip_taskbar yes
    check "about window has no entry of its own in the overview" not_in_overview "$about_title"
    set -- $(fact "$main_title" frame) $(fact "$about_title" frame)
    dx=$((($5 + $7 / 2) - ($1 + $3 / 2)))
    dy=$((($6 + $8 / 2) - ($2 + $4 / 2)))
    check "about window centred on the main window, frames counted, within 8 px ($dx, $dy)" within $dx 8
    check "... and vertically" within $dy 8
fi
# Qt's title bar on Wayland, and GNOME's frame of a dialog from GNOME 44 on, would
# offer minimise, which does nothing: the window heads itself, a 30-pixel bar
# over its 401x120 inner area, in no frame.
check "about window in no frame, headed by its own title bar" is "$about_title" client "$(
    fact "$about_title" frame | cut -d' ' -f1-2) 401 150"
if [ "$path" = wayland ]; then
    # Minimised alone, as the window menu or Super+H would: shown again at once.
    "$shell" minimize "$about_title"
    check "the about window minimised alone comes back" soon both_showing
    check "... with the keyboard" soon has_focus "$about_title"
fi

# A click on the disabled main window: the keyboard comes back to the about window.
"$shell" click $((mx + 100)) $((my + 300))
check "a click on the main window gives the keyboard back to the about window" soon has_focus "$about_title"

# Whatever activates the main window, the keyboard goes on to the about window:
# Alt+Tab from another program, the shell's own activation (a dock, a notice),
# the main window picked in the overview. Enter then closes the about window, and
# the main window takes keys again: F1 opens the help. On Wayland the shell may
# leave the keyboard on the main window, which hands its keys on.
xlogo -geometry 120x120-0-0 >/dev/null 2>&1 &
logo=$!
trap 'kill $app $logo 2>/dev/null' EXIT
focus_on() { [ "$("$shell" eval 'global.display.focus_window?.get_title() ?? null')" = "\"$1\"" ]; }
from_other() { "$shell" activate xlogo && soon focus_on xlogo; }
never_trapped() { # the way, then the command that activates the main window
    way=$1
    shift
    if ! from_other; then
        check "$way: another program's window took the keyboard first" false
        return
    fi
    "$@"
    [ "$path" = wayland ] || check "$way gives the about window the keyboard" soon has_focus "$about_title"
    "$shell" key Return
    check "$way: Enter then closes the about window" soon gone "$about_title"
    soon has_focus "$main_title"
    "$shell" key F1
    check "$way: ... and F1 opens the help" soon showing "$help_title"
    "$shell" key Escape
    soon gone "$help_title"
    check "$way: the about window opens again" open_about
}
if soon "$shell" wait xlogo 1 >/dev/null 2>&1; then
    never_trapped "Alt+Tab back from another program" "$shell" key alt+Tab
    never_trapped "the main window activated by the shell" "$shell" activate "$main_title"
    never_trapped "the main window picked in the overview" "$shell" overview "$main_title"
else
    echo "FAILED: GNOME $path: no other program's window opened"
    failures=$((failures + 1))
fi
kill $logo 2>/dev/null

# Minimised with the main window, brought back with it.
"$shell" minimize "$main_title"
check "minimising the main window hides both" soon both_hidden
"$shell" activate "$main_title"
check "bringing back the main window brings back both" soon both_showing
check "... the about window above it" above_main
check "... with the keyboard on the about window" soon has_focus "$about_title"
"$shell" key Return
check "Enter closes the about window" soon gone "$about_title"

# F1 works only when the main window has its input back.
soon has_focus "$main_title"
"$shell" key F1
if soon showing "$help_title"; then
    # On Wayland GNOME places it: beside the main window where the screen has room,
    # else in the screen's top-left corner, which on this screen is clear of them too.
    check "help window clear of the result box and the commands" clear_of_commands "$(fact "$help_title" frame)"
    "$shell" key Escape
    check "Esc closes the help window" soon gone "$help_title"
else
    echo "FAILED: GNOME $path: F1 opened no help window"
    failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed on GNOME $path"
    exit 1
fi
