#!/usr/bin/env bash
# Installs the build into an empty prefix, as `cmake --install` would for a
# user, and checks what a desktop needs to offer the program: the binary on
# PATH, a valid desktop entry in the Office category, and its icon in the
# hicolor theme under the name the entry gives: the SVG, and the 48 x 48
# PNG that the theme asks every application for.
# Usage: install_check.sh CMAKE BUILD_DIR PREFIX
set -euo pipefail
cmake=$1 build=$2 prefix=$3

fail() { echo "install check: $*" >&2; exit 1; }

command -v desktop-file-validate >/dev/null ||
  fail "desktop-file-validate is missing (Debian package desktop-file-utils; tools/deps test installs it)"

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

bin=$prefix/bin/pellowin
entry=$prefix/share/applications/pellowin.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/pellowin.svg
png=$prefix/share/icons/hicolor/48x48/apps/pellowin.png
for f in "$bin" "$entry" "$icon" "$png"; do [ -f "$f" ] || fail "not installed: $f"; done
[ -x "$bin" ] || fail "$bin is not executable"

desktop-file-validate "$entry" || fail "$entry does not validate"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = Pellowin ] || fail "Name is '$(key Name)', not 'Pellowin'"
[ "$(key Type)" = Application ] || fail "Type is '$(key Type)'"
case ";$(key Categories)" in *";Office;"*) ;; *) fail "Categories '$(key Categories)' lack Office" ;; esac
# The desktop starts the program by name, so the name must be the one on PATH.
[ "$(key Exec)" = pellowin ] || fail "Exec is '$(key Exec)', not the installed 'pellowin'"
[ "$(key Icon)" = "$(basename "$icon" .svg)" ] || fail "Icon '$(key Icon)' does not name the installed icon"
grep -q '<svg' "$icon" || fail "$icon is not an SVG image"
[ "$(basename "$png" .png)" = "$(key Icon)" ] || fail "$png is not named as the entry's Icon"
# A PNG file starts with its signature, and its width and height follow as
# 32-bit big-endian numbers at bytes 16 to 23.
[ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG image"
size=$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)
[ "$size" = "48 48" ] || fail "$png is $size pixels, not 48 48"

echo "install check: $bin, $entry, $icon and $png are in place"
