#!/usr/bin/env bash
# Checks what the package holds beyond the files' names, without installing
# it: the documents Debian requires, a program linked and stripped as Debian's
# are, and its command line, as the built program's is checked.
# Usage: check_program.sh DEB_DIR VERSION
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/deb_file.sh" "$1"
version=$2

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
doc=$root/usr/share/doc/fdtd-slab
program=$root/usr/bin/fdtd_slab

head -n1 "$doc/copyright" | grep -Fxq 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in Debian's machine-readable format"
grep -Fxq 'License: Expat' "$doc/copyright" || fail "copyright names no MIT (Expat) licence"
zcat "$doc/changelog.gz" | head -n1 | grep -q "^fdtd-slab ($version) " \
    || fail "changelog.gz does not start with version $version"
zcat "$root/usr/share/man/man1/fdtd_slab.1.gz" | grep -q '^\.TH FDTD_SLAB 1 .*'"$version" \
    || fail "no manual page fdtd_slab(1) for version $version"

dynamic=$(readelf --dynamic "$program")
grep -Eq '\((RPATH|RUNPATH)\)' <<<"$dynamic" && fail "the program carries a run path: $(grep PATH <<<"$dynamic")"
grep -Eq '\(FLAGS\) +BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
sections=$(readelf --wide --section-headers "$program" | awk '{ print $2 }')
for section in .comment .note .symtab; do
    grep -Fxq -- "$section" <<<"$sections" && fail "the program keeps the section $section"
done

"$(dirname "$0")/../e2e/check_command_line.sh" "$program" "$version" >/dev/null
echo "program ok: documents, no run path, BIND_NOW, stripped, command line without a display"
