#!/bin/sh
# The program at the scales desktops set, as a user meets it: on a private X server
# under openbox, the scale given as desktops give it, through Xft.dpi (96, 120, 144,
# 168 and 192 dots per inch: 1 to 2), on screens from 1024x600 to 3840x2160.
# Checks what only a real X server and window manager show: the main window drawn at
# the largest scale at which it fits the screen with its frame, and the help window
# growing with its zoom and back with Ctrl+0 whatever the scale rounds, and keeping
# the place and size the user gave it; and the larger size chosen in the menu, kept
# in the settings file, applied at the start.
# Usage: high_dpi.sh PROGRAM
# Ends with 0 when every check passed, 1 when one failed, and 77 (skipped) when
# there is no X server, openbox or X tool to check with. With $SUUJIMIKKE_SCREENSHOTS
# set to a folder, a picture of each screen is left there (ImageMagick's import).
set -u
program=$1

for tool in Xvfb openbox xrdb xdotool xprop xwininfo xdpyinfo xkbcomp xwd cmp; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is missing (xvfb, openbox, x11-xserver-utils, xdotool, x11-utils, x11-xkb-utils, x11-apps)"
        exit 77
    fi
done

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
# Polls a command for up to 10 seconds, for a machine under load.
soon() {
    i=0
    until "$@"; do
        i=$((i + 1))
        [ $i -lt 100 ] || return 1
        sleep 0.1
    done
}
# "x y width height" of a window's inner area, and "left right top bottom" of its frame.
inner() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
extents() {
    e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    echo "${e:-0 0 0 0}"
}
framed() { [ "$(extents "$1")" != "0 0 0 0" ]; }
# Whether the window's frame lies wholly on the screen.
whole_on_screen() {
    set -- $(inner "$1") $(extents "$1")
    [ $(($1 - $5)) -ge 0 ] && [ $(($2 - $7)) -ge 0 ] && [ $(($1 + $3 + $6)) -le "$width" ] &&
        [ $(($2 + $4 + $8)) -le "$height" ]
}
width_is() { set -- $(inner "$1") "$2"; [ "$3" -eq "$5" ]; }
visible_named() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -n 1; }
size_of() { set -- $(inner "$1"); echo "$3 $4"; }
grown_from() { set -- $(size_of "$help") $1; [ "$1" -gt "$3" ] || [ "$2" -gt "$4" ]; }
size_back() { [ "$(size_of "$help")" = "$1" ]; }
# Whether two "x y width height" differ by no more than the device pixel that Qt
# (6.8) rounds a window's logical size to at a fractional scale.
near() {
    set -- $1 $2
    for d in $(($1 - $5)) $(($2 - $6)) $(($3 - $7)) $(($4 - $8)); do
        [ "$d" -ge -1 ] && [ "$d" -le 1 ] || return 1
    done
}
# Its picture differs from the one at $1: the text was laid out anew.
redrawn_from() {
    xwd -silent -id "$help" >"$home/now.xwd" 2>/dev/null && ! cmp -s "$home/now.xwd" "$1"
}
# Presses a key by its keycode, as a keyboard does, with Ctrl when asked; named as
# in the keymap (<FK01> for F1): given the key's own name, xdotool may press another
# modifier with it.
press() {
    code=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -n "s/^ *$1 *= *\([0-9]*\);.*/\1/p")
    [ -n "$code" ] || return 1
    if [ "${2:-}" = ctrl ]; then xdotool keydown ctrl key "$code" keyup ctrl; else xdotool key "$code"; fi
}

home=$(mktemp -d)
. "$(dirname "$0")/x_server.sh"
app= wmpid= xvfb=
stop_all() {
    [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null && wait "$wmpid" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    app= wmpid= xvfb=
}
trap 'stop_all; rm -rf "$home"' EXIT
trap 'exit 1' INT TERM

# Screen, dots per inch, and the main window's width drawn at the scale that fits:
# 664 pixels times the scale, where the window with its frame fits; 1.75 where 2
# would not fit 1080 rows, and 0.875 where 1 would not fit 600. Each screen leaves
# the help window room to grow beside the main window.
# Then what stands in the settings file: nothing, the size of 150 % chosen in the
# menu before, or a named pipe that no one writes.
for run in "1920x1080 96 664" "1920x1080 120 830" "2560x1440 144 996" "2560x1440 168 1162" \
    "3840x2160 192 1328" "1920x1080 192 1162" "1024x600 96 581" "2560x1440 96 996 150" \
    "1920x1080 96 664 pipe"; do
    set -- $run
    size=$1 dpi=$2 main_width=$3 settings=${4:-}
    width=${size%x*}
    height=${size#*x}
    label="$size at $dpi dpi${settings:+, settings: $settings}"
    if ! start_x_server "$size"; then
        echo "FAILED: $label: the X server did not start"
        failures=$((failures + 1))
        stop_all
        continue
    fi
    echo "Xft.dpi: $dpi" | xrdb -merge
    account=$(mktemp -d -p "$home")
    HOME="$account" XDG_CONFIG_HOME="$account/.config" openbox >"$home/wm.log" 2>&1 &
    wmpid=$!
    if ! soon sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'; then
        echo "FAILED: $label: openbox did not start"
        failures=$((failures + 1))
        stop_all
        continue
    fi
    # A settings folder of its own.
    mkdir -p "$account/.config/suujimikke"
    case $settings in
        pipe) mkfifo "$account/.config/suujimikke/suujimikke.conf" ;;
        [0-9]*) printf '[window]\nsize=%s\n' "$settings" >"$account/.config/suujimikke/suujimikke.conf" ;;
    esac
    HOME="$account" XDG_CONFIG_HOME="$account/.config" "$program" >"$home/program.log" 2>&1 &
    app=$!
    main=
    soon sh -c "xdotool search --all --onlyvisible --pid $app --name '^すうじみっけ\$' >/dev/null 2>&1" &&
        main=$(visible_named '^すうじみっけ$')
    if [ -z "$main" ]; then
        echo "FAILED: $label: the main window did not open"
        failures=$((failures + 1))
        stop_all
        continue
    fi
    soon framed "$main"
    check "main window drawn $main_width pixels wide (now $(inner "$main"))" soon width_is "$main" "$main_width"
    check "main window whole on the screen with its frame ($(inner "$main"), frame $(extents "$main"))" \
        soon whole_on_screen "$main"

    press '<FK01>'
    help=
    soon sh -c "xdotool search --all --onlyvisible --pid $app --name 'あそびかた' >/dev/null 2>&1" &&
        help=$(visible_named 'あそびかた')
    if [ -z "$help" ]; then
        echo "FAILED: $label: the help window did not open"
        failures=$((failures + 1))
    else
        soon framed "$help"
        normal=$(size_of "$help")
        for step in 1 2 3; do
            before=$(size_of "$help")
            press '<AE12>' ctrl
            check "help window grows with zoom step $step (from $before)" soon grown_from "$before"
        done
        [ -n "${SUUJIMIKKE_SCREENSHOTS:-}" ] && command -v import >/dev/null && import -window root "$SUUJIMIKKE_SCREENSHOTS/$dpi-$size-help.png"
        press '<AE10>' ctrl
        check "help window back to $normal with Ctrl+0" soon size_back "$normal"

        # Moved, and made wider and lower, by the user: the zoom reflows the text and
        # leaves the window where it was put. (Any smaller than its first size, its
        # buttons at a larger zoom could ask for more width than it has.)
        set -- $normal
        put_size="$(($1 + 60)) $(($2 - 40))"
        xdotool windowsize "$help" $put_size windowmove "$help" 30 40
        check "help window moved and resized by the user" soon size_back "$put_size"
        put=$(inner "$help")
        xwd -silent -id "$help" >"$home/before.xwd" 2>/dev/null
        press '<AE12>' ctrl
        soon redrawn_from "$home/before.xwd"
        check "help window the user put keeps its place and size when zoomed ($put, now $(inner "$help"))" \
            near "$(inner "$help")" "$put"
    fi
    [ -n "${SUUJIMIKKE_SCREENSHOTS:-}" ] && command -v import >/dev/null && import -window root "$SUUJIMIKKE_SCREENSHOTS/$dpi-$size.png"
    stop_all
done

[ $failures -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
