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

# A fresh machine's automatic updates often hold the package manager's locks for a
# few minutes. apt-get waits for the dpkg lock itself (DPkg::Lock::Timeout), but
# Debian 12's apt does not for the package lists' lock, which update takes: while
# a lock is still held when apt-get gives up, it is run again, for ten minutes at most.
wait=600
deadline=$(($(date +%s) + wait))
output=$(mktemp)
trap 'rm -f "$output" "$output.status"' EXIT
apt_get() {
    while :; do
        rm -f "$output.status"
        { $sudo env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$wait "$@" 2>&1 ||
            echo $? >"$output.status"; } | tee "$output"
        [ -e "$output.status" ] || return 0
        grep -q '^E: Could not get lock' "$output" && [ "$(date +%s)" -lt "$deadline" ] ||
            return "$(cat "$output.status")"
        echo "Waiting for the package manager's lock..."
        sleep 10
    done
}
apt_get update
apt_get install -y --no-install-recommends $missing
