#!/bin/sh
# Runs screen_reader.py on a private X server with its own session bus, where the
# accessibility bus starts on demand. Usage: screen_reader.sh PROGRAM
# Ends with 77 (skipped) when the X server, xdotool, the AT-SPI bus or its Python
# bindings are missing. The X server picks a free display number itself.
set -u
here=$(dirname "$0")
python=/usr/bin/python3
for tool in Xvfb xkbcomp xdotool xdpyinfo dbus-run-session "$python"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
if ! "$python" -c 'import pyatspi' 2>/dev/null || [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
    echo "skipped: no AT-SPI bus or Python bindings (at-spi2-core, python3-pyatspi)"
    exit 77
fi
numbers=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numbers" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$numbers"' EXIT
# Waits for the X server to take clients, for up to 30 seconds on a busy machine.
i=0
until [ -s "$numbers" ] && DISPLAY=":$(head -n 1 "$numbers")" xdpyinfo >/dev/null 2>&1; do
    i=$((i + 1))
    [ $i -lt 300 ] || { echo "FAILED: the X server did not start"; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$numbers")"
dbus-run-session -- "$python" "$here/screen_reader.py" "$1"
