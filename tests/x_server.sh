# Sourced by the checks on a real X server: start_x_server SIZE starts a bare Xvfb of that
# size, sets xvfb to its process and DISPLAY to it, and returns 1 when it never answers.
# Needs the caller's soon (poll with a deadline) and $home (a private folder).
start_x_server() {
    # The X server picks a display number no other server holds, not even one in
    # another file-system root, and writes it down once it listens. It must not
    # reset when its first client (the check that it is up) leaves: a window
    # manager connecting during the reset finds no display.
    rm -f "$home/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$home/display" >"$home/xvfb.log" 2>&1 &
    xvfb=$!
    soon grep -qs . "$home/display"
    export DISPLAY=":$(head -n 1 "$home/display")"
    soon xdpyinfo >/dev/null 2>&1
}
