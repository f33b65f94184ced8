#!/bin/sh
# Builds the Debian source and binary packages from the tracked files of this
# tree, as a fresh clone would, checks them with lintian, then builds the binary
# packages again from the source package in another folder, under umask 0002 and
# with every file's time changed, and checks that the .deb files are the same bytes.
# Needs the build dependencies of debian/control and lintian (scripts/setup-debian.sh
# installs them). Leaves nothing behind unless a check fails: then the folder with
# both builds is kept and named.
set -eu
cd "$(dirname "$0")/.."

source=$(dpkg-parsechangelog -S Source)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)

work=$(mktemp -d "${TMPDIR:-/tmp}/suujimikke-package.XXXXXX")
keep=no
trap 'if [ "$keep" = no ]; then rm -rf "$work"; else echo "builds kept in $work" >&2; fi' EXIT
fail() {
    keep=yes
    echo "check-package: $*" >&2
    exit 1
}

# The tracked files as they are now, committed or not (git stash create makes a
# commit of them without touching the tree or the stash; it prints nothing when
# there is no change). The upstream tarball is that commit without debian/.
snapshot=$(git -c user.name=check-package -c user.email=check-package@invalid stash create)
snapshot=${snapshot:-HEAD}
mkdir "$work/first"
git archive --format=tar --prefix="$source-$upstream/" "$snapshot" -- . ':(exclude)debian' \
    | xz -6 >"$work/first/${source}_$upstream.orig.tar.xz"
mkdir "$work/first/$source-$upstream"
git archive --format=tar "$snapshot" | tar -x -C "$work/first/$source-$upstream"

echo "== dpkg-buildpackage -us -uc in $work/first"
(umask 0022 && cd "$work/first/$source-$upstream" && dpkg-buildpackage -us -uc) >"$work/first.log" 2>&1 \
    || { tail -n 60 "$work/first.log" >&2; fail "the first build failed ($work/first.log)"; }

changes="$work/first/${source}_${version}_$arch.changes"
echo "== lintian --pedantic on $(basename "$changes")"
lintian --pedantic --fail-on error,warning "$changes" || fail "lintian found errors or warnings"

# Again from the source package, as another builder would unpack it: another
# path, a umask that leaves files group-writable, and every file newer.
mkdir -p "$work/second/elsewhere"
(
    umask 0002
    dpkg-source -x "$work/first/${source}_$version.dsc" "$work/second/elsewhere/$source-$upstream" >/dev/null
    find "$work/second/elsewhere/$source-$upstream" -exec touch --no-dereference {} +
    echo "== dpkg-buildpackage -us -uc -b under umask 0002 in $work/second/elsewhere"
    cd "$work/second/elsewhere/$source-$upstream" && dpkg-buildpackage -us -uc -b
) >"$work/second.log" 2>&1 || { tail -n 60 "$work/second.log" >&2; fail "the second build failed ($work/second.log)"; }

count=0
for deb in "$work"/first/*.deb; do
    name=$(basename "$deb")
    [ -f "$work/second/elsewhere/$name" ] || fail "the second build made no $name"
    cmp -s "$deb" "$work/second/elsewhere/$name" || fail "$name differs between the two builds"
    echo "same bytes: $name $(sha256sum "$deb" | cut -d' ' -f1)"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "the first build made no .deb"
echo "== the package is lintian-clean and reproducible"
