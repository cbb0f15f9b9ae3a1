#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the desktop
# integration: the program, a valid menu entry that opens pool files, the pool
# file types known to the MIME database, and the icon both name.
#   desktop_install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

[ -x "$prefix/bin/tallyhouse" ] || fail "the program is not installed in bin"

desktop=$prefix/share/applications/tallyhouse.desktop
[ -f "$desktop" ] || fail "no .desktop file"
desktop-file-validate "$desktop" || fail "the .desktop file is not valid"
grep -qx 'Exec=tallyhouse %F' "$desktop" || fail "the menu entry does not pass the files to open"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the icon \"$icon\" is not installed"
xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "the icon is not well-formed"

mime=$prefix/share/mime/packages/tallyhouse.xml
[ -f "$mime" ] || fail "no MIME type file"
xmllint --noout "$mime" || fail "the MIME type file is not well-formed"
[ -f "$prefix/share/mime/globs" ] || fail "the install did not bring the MIME database up to date"
globs=$prefix/share/mime/globs
grep -qx 'application/x-tallyhouse-pool:\*\.thl' "$globs" || fail "*.thl is not a pool file"
for edition in 4 5 6 7 8 9; do
    grep -qx "application/x-tallyhouse-pool-earlier:\\*\\.th$edition" "$globs" ||
        fail "*.th$edition is not a pool file of an earlier edition"
done
# Every type the menu entry claims is one the database now knows.
for type in $(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' '); do
    grep -q "^$type:" "$globs" || fail "the menu entry names the unknown type $type"
done
echo "desktop integration installed and valid"
