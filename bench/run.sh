#!/bin/sh
# Runs the benchmarks against a built tree and prints their figures:
#   bench/run.sh [BUILD_DIR] [RUNS] [SEARCHES]     (defaults: build/release 11 1000)
# Start-up and memory run on a private Xvfb display of their own; the search runs
# in process on the offscreen platform. Both run from the project root, where the
# program finds data/.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build/release}" && pwd)
runs=${2:-11}
searches=${3:-1000}

for program in "$build/suujimikke" "$build/bench/bench_empty_window" "$build/bench/bench_startup_driver" \
               "$build/bench/bench_startup_phases" "$build/bench/bench_search" "$build/bench/bench_print"; do
    [ -x "$program" ] || { echo "missing $program; build the bench target first" >&2; exit 1; }
done

# Our own display: Xvfb picks a free number and writes it to the pipe.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
runtime=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$fifo" "$runtime"' EXIT INT TERM
export XDG_RUNTIME_DIR="$runtime"
read -r display <"$fifo"
export DISPLAY=":$display"

# The program's own choices only: no platform plugin chosen for it, no session hints.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS

echo "== start-up and peak memory (Xvfb $DISPLAY, $runs runs each after a warm-up, alternated)"
"$build/bench/bench_startup_driver" --runs "$runs" --cwd "$root" \
    suujimikke="$build/suujimikke" empty="$build/bench/bench_empty_window"

echo
echo "== where start-up time and memory go (in process, each step in fresh processes)"
"$build/bench/bench_startup_phases" "$runs"

echo
echo "== search"
cd "$root"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_search" "$searches"

echo
echo "== printing a long job to a file (7 cards, the copies growing)"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_print"
