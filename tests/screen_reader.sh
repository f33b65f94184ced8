#!/bin/sh
# Runs screen_reader.py on a private X server with its own session bus, where the
# accessibility bus starts on demand. Usage: screen_reader.sh PROGRAM
# Ends with 77 (skipped) when the X server, xdotool, the AT-SPI bus or its Python
# bindings are missing. The first free display from $SUUJIMIKKE_DISPLAY_BASE
# (default 200) on is used.
set -u
here=$(dirname "$0")
python=/usr/bin/python3
for tool in Xvfb xdotool xdpyinfo dbus-run-session "$python"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
if ! "$python" -c 'import pyatspi' 2>/dev/null || [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
    echo "skipped: no AT-SPI bus or Python bindings (at-spi2-core, python3-pyatspi)"
    exit 77
fi
display=${SUUJIMIKKE_DISPLAY_BASE:-200}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
export DISPLAY=":$display"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
i=0
until xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 50 ] || { echo "FAILED: the X server did not start"; exit 1; }
    sleep 0.1
done
dbus-run-session -- "$python" "$here/screen_reader.py" "$1"
