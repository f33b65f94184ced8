#!/bin/sh
# Builds the picture reader's fuzz target and runs it for a bounded time (default 60 s),
# seeded with the shipped result pictures and every committed regression input.
# Exits non-zero on any finding; the input that caused it is left in build/fuzz/.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}

cmake --preset fuzz
cmake --build --preset fuzz

corpus=build/fuzz/corpus
mkdir -p "$corpus"
# The regression inputs first, each on its own, so an old finding fails at once.
build/fuzz/fuzz/fuzz_picture_file -runs=0 fuzz/regressions data
build/fuzz/fuzz/fuzz_picture_file -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix=build/fuzz/ -print_final_stats=1 "$corpus" data fuzz/regressions
