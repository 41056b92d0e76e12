#!/usr/bin/env bash
# Installs the build into a temporary root (DESTDIR) under the prefix /usr and
# checks that the desktop finds everything: exactly the expected files, a
# valid desktop entry whose program and icon are among them, with an action
# for each of the program's languages, a 64x64 PNG icon, a manual page that
# tells the languages.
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

# A key of the main group; the actions' groups follow it.
field() { sed -n "/^\[Desktop Entry\]\$/,/^\[/{s/^$1=//p}" "$entry"; }
[ "$(field Name)" = "Vlna jdouci skrz desku - 1D FDTD" ] || fail "Name is not the window title"
[ -x "$prefix/bin/$(field Exec)" ] || fail "Exec names no installed program"

# An action per language of the program, in its order, as the program lists
# them when refused a language: each named in its own language, as the
# program's usage names it, starting the program in it.
program=$prefix/bin/fdtd_slab
refusal=$("$program" --language=none 2>&1 >/dev/null) && fail "the program took --language=none"
languages=$(sed -n '1s/^fdtd_slab: --language=none: not one of //p' <<<"$refusal")
[ -n "$languages" ] || fail "the program does not list its languages"
read -r -a tags <<<"${languages//,/ }"
[ "$(field Actions)" = "$(printf '%s;' "${tags[@]}")" ] || fail "Actions=$(field Actions), not one per language: $languages"
usage=$("$program" --help | tr -s ' \n' '  ')
group() { sed -n "/^\[Desktop Action $1\]\$/,/^\[/{/^$2=/s///p}" "$entry"; }
for tag in "${tags[@]}"; do
    name=$(group "$tag" Name) exec=$(group "$tag" Exec)
    [ -n "$name" ] || fail "the action $tag has no name"
    [[ "$usage" == *"$tag ($name)"* ]] || fail "the action $tag is named $name, which the usage does not give $tag"
    [ "$exec" = "fdtd_slab --language=$tag" ] || fail "the action $tag runs $exec"
    read -r -a argv <<<"$exec"
    version=$("$prefix/bin/${argv[0]}" "${argv[@]:1}" --version) || fail "$exec is refused"
    [[ "$version" == "fdtd_slab "* ]] || fail "$exec --version printed $version"
done
# The manual page tells the option and every language.
manual=$(zcat "$prefix/share/man/man1/fdtd_slab.1.gz")
grep -q -- '^\.BI \\-\\-language= LL$' <<<"$manual" || fail "the manual page does not tell --language"
for tag in "${tags[@]}"; do
    grep -qx -- ".B $tag" <<<"$manual" || fail "the manual page does not name the language $tag"
done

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
