#!/bin/sh
# すうじみっけ reads its result pictures from data/ under the working directory, so
# it is started in the folder where they were installed, wherever it is typed.
# Installed as <prefix>/games/suujimikke, this script finds the program and that
# folder beside itself, following symbolic links to where it really lies.
here=$(readlink -f -- "$0") || exit 1
here=$(dirname -- "$here")
cd -- "$here/../share/suujimikke" || exit 1
exec "$here/../lib/suujimikke/suujimikke" "$@"
