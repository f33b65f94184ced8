#!/bin/sh
# Installs the packages that are missing, on Debian 12, Debian 13 or unstable:
# those of debian-packages.txt, which building and running need, and, unless
# --run-only is given, those of debian-dev-packages.txt, which the tests, the
# checks and the package need.
# Run as root, or as a user who may use sudo.
set -eu
here=$(dirname "$0")
packages=$(grep -v '^#' "$here/debian-packages.txt")
case "${1:-}" in
    --run-only) ;;
    "") packages="$packages $(grep -v '^#' "$here/debian-dev-packages.txt")" ;;
    *) echo "usage: $0 [--run-only]" >&2; exit 2 ;;
esac
missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
        || missing="$missing $package"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
