#!/bin/sh
# What Orca itself says while a child plays the whole trick by the keys, as the help
# tells it: the cards, an answer as a radio button, a search's outcome and the reset. Usage: orca.sh PROGRAM, from the project root.
# Runs the program beside a private Orca: the script named by $WITH_ORCA, else
# shared/desktops/with-orca beside the project folder or beside the folder of its
# work trees; ends with 77 (skipped) where no such script or no Orca is found.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
with_orca=${WITH_ORCA:-}
for candidate in "$here/../../shared/desktops/with-orca" "$here/../../../shared/desktops/with-orca"; do
    [ -n "$with_orca" ] || [ ! -x "$candidate" ] || with_orca=$candidate
done
[ -n "$with_orca" ] && [ -x "$with_orca" ] || { echo "skipped: no with-orca script"; exit 77; }
[ -x /usr/bin/orca ] || { echo "skipped: Orca is not installed"; exit 77; }
exec "$with_orca" --locale ja sh "$here/orca_steps.sh" "$program"
