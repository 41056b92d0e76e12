#!/usr/bin/env bash
# Checks what the package holds beyond the files' names, without installing
# it: the documents Debian requires, a program linked and stripped as Debian's
# are, and its command line -- which must answer without any display, before
# it would connect to one.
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

# Without a display: no DISPLAY or WAYLAND_DISPLAY, and the X11 platform, so
# that the program fails if it tries to connect (checked first).
headless=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 20)
status=0
{ "${headless[@]}" "$program" >/dev/null 2>&1; } 2>/dev/null || status=$?  # Qt aborts
[ "$status" -ne 0 ] || fail "without a display the program ran: this check could not see a connection"

# arguments | exit status | first line expected (on stdout for 0, stderr otherwise)
cases=(
    "--version|0|fdtd_slab $version"
    "-v|0|fdtd_slab $version"
    "-platform xcb -style fusion --version|0|fdtd_slab $version"
    "--help|0|Usage: *"
    "-h|0|Usage: *"
    "--no-such-option|2|fdtd_slab: Unknown option 'no-such-option'."
    "-x|2|fdtd_slab: Unknown option 'x'."
    "stray|2|fdtd_slab: unexpected argument 'stray'"
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected_status expected_line <<<"$case"
    read -r -a argv <<<"$arguments"
    status=0
    "${headless[@]}" "$program" "${argv[@]}" >"$root/out" 2>"$root/err" || status=$?
    [ "$status" -eq "$expected_status" ] || fail "fdtd_slab $arguments: exit status $status, not $expected_status"
    if [ "$status" -eq 0 ]; then shown=$root/out quiet=$root/err; else shown=$root/err quiet=$root/out; fi
    # shellcheck disable=SC2053 # the expected line may be a pattern
    [[ "$(head -n1 "$shown")" == $expected_line ]] || fail "fdtd_slab $arguments printed: $(head -n1 "$shown")"
    [ "$status" -ne 2 ] || grep -q '^Usage: ' "$shown" || fail "fdtd_slab $arguments gave no usage"
    [ ! -s "$quiet" ] || fail "fdtd_slab $arguments also printed: $(cat "$quiet")"
done
# Qt's own options still reach Qt: with -platform offscreen the program needs
# no display and keeps running, where without it it ended at once above.
"${headless[@]}" "$program" -platform offscreen -style fusion >"$root/out" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "fdtd_slab -platform offscreen ended: $(cat "$root/out")"
kill "$pid"
wait "$pid" || true
echo "program ok: documents, no run path, BIND_NOW, stripped, command line without a display"
