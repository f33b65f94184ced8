#!/bin/sh
# What Orca itself says while a child plays the whole trick by the keys, as the help
# tells it: the cards, an answer as a radio button, a search's outcome and the reset.
# Usage: orca.sh PROGRAM, from the project root.
# Runs the program beside a private Orca (desktops/with-orca); ends with 77 (skipped)
# where Orca, its speech or the private desktop's tools are missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
[ -x /usr/bin/orca ] || { echo "skipped: Orca is not installed"; exit 77; }
bash "$here/desktops/with-orca" --locale ja sh "$here/orca_steps.sh" "$program"
status=$?
# with-orca's own 2: a package it needs is missing, as it has said.
[ $status -eq 2 ] && { echo "skipped: the private Orca desktop cannot start here"; exit 77; }
exit $status
