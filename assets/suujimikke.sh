#!/bin/sh
# すうじみっけ reads its result pictures from data/ under the working directory, so
# it is started in the folder where they were installed, wherever it is typed.
# Installed as <prefix>/games/suujimikke, this script finds the prefix from where
# it really lies, following symbolic links to it.
launcher=$(readlink -f -- "$0") || exit 1
prefix=$(dirname -- "$(dirname -- "$launcher")")
cd -- "$prefix/share/suujimikke" || exit 1
exec "$prefix/lib/suujimikke/suujimikke" "$@"
