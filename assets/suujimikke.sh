#!/bin/sh
# すうじみっけ reads its result pictures from data/ under the working directory, so
# it is started in the folder where they were installed, wherever it is typed.
# Installed as <prefix>/games/suujimikke, this script finds the prefix from where
# it really lies, following symbolic links to it.
launcher=$(readlink -f -- "$0") || exit 1
prefix=$(dirname -- "$(dirname -- "$launcher")")
program="$prefix/lib/suujimikke/suujimikke"
# Its own options open no window and name files from where they were typed, such
# as the PDF of --print-cards: with any of them it stays in the caller's folder.
for argument in "$@"; do
    case $argument in
    --print-cards | --print-cards=* | --cards | --cards=* | --ink-saving | --paper | --paper=* | \
        --help | --help-all | -h | --version | -v)
        exec "$program" "$@" ;;
    esac
done
cd -- "$prefix/share/suujimikke" || exit 1
exec "$program" "$@"
