#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) under the prefix /usr and
# checks that the desktop finds everything: exactly the expected files, a
# valid desktop entry whose program and icon are among them, a 64x64 PNG icon.
# Usage: check_layout.sh BUILD_DIR WORK_DIR INSTALLED_FILES
set -euo pipefail
build_dir=$1 work_dir=$2 expected=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

root=$work_dir/root
rm -rf "$root"
DESTDIR=$root "${CMAKE:-cmake}" --install "$build_dir" --prefix /usr >/dev/null
prefix=$root/usr

diff -u "$expected" <(cd "$prefix" && find . -type f -printf '%P\n' | LC_ALL=C sort) \
    || fail "installed files differ from $expected"
[ -x "$prefix/bin/fdtd_slab" ] || fail "bin/fdtd_slab is not executable"

# The one desktop entry; installed_files.txt gives its name.
entry=$(echo "$prefix"/share/applications/*.desktop)
[ -f "$entry" ] || fail "no single desktop entry in share/applications"
report=$("${DESKTOP_FILE_VALIDATE:-desktop-file-validate}" "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -E ': (error|warning):' <<<"$report"; then
    fail "desktop-file-validate complains about the entry"
fi
# Without a main category the menu files the program under "Other".
if grep 'does not contain a registered main category' <<<"$report"; then
    fail "the entry names no main menu category"
fi
# With two main categories (Education and Science) it shows up twice.
if grep 'contains more than one main category' <<<"$report"; then
    fail "the entry names more than one main menu category"
fi
[ -z "$report" ] || fail "desktop-file-validate has hints: $report"

field() { sed -n "s/^$1=//p" "$entry"; }
[ "$(field Name)" = "Vlna jdouci skrz desku - 1D FDTD" ] || fail "Name is not the window title"
[ -x "$prefix/bin/$(field Exec)" ] || fail "Exec names no installed program"
icon=$(field Icon)
for file in hicolor/scalable/apps/$icon.svg hicolor/64x64/apps/$icon.png; do
    [ -f "$prefix/share/icons/$file" ] || fail "icon $icon has no $file"
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png=$prefix/share/icons/hicolor/64x64/apps/$icon.png
read -r -a size <<<"$(od -An -tu1 -j16 -N8 "$png")"
width=$(( size[0] << 24 | size[1] << 16 | size[2] << 8 | size[3] ))
height=$(( size[4] << 24 | size[5] << 16 | size[6] << 8 | size[7] ))
[ "$width.$height" = 64.64 ] || fail "PNG icon is ${width}x$height, not 64x64"
echo "layout ok"
