#!/bin/sh
# すうじみっけ reads its result pictures from data/ under the working directory, so
# it is started in the folder where they were installed, wherever it is typed.
# Installed as <prefix>/games/suujimikke, this script finds the prefix from where
# it really lies, following symbolic links to it.
launcher=$(readlink -f -- "$0") || exit 1
prefix=$(dirname -- "$(dirname -- "$launcher")")
program="$prefix/lib/suujimikke/suujimikke"
# Its own options, all long ones and -h and -v, open no window and name files from
# where they were typed, such as the PDF of --print-cards: with any of them it stays
# in the caller's folder, and the program itself tells its options from others. The
# window's options are Qt's, with one dash (-display, -platform), and the two of the
# desktop entry's actions, which open the window too.
for argument in "$@"; do
    case $argument in
    --open-print-dialog | --open-help) ;;
    --?* | -h | -v) exec "$program" "$@" ;;
    esac
done
cd -- "$prefix/share/suujimikke" || exit 1
exec "$program" "$@"
