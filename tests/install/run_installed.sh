#!/usr/bin/env bash
# Installs the built package with apt as a user would, starts the installed
# program under an X server of its own, waits for its window, ends it with
# "Konec", checks the exit status and removes the package again.
# Exits 77 (skipped) where the machine does not allow this: without root or
# sudo without a password, without apt-get, Xvfb or xdotool, or where the
# package is already installed and so not this test's to remove.
# Usage: run_installed.sh DEB_DIR INSTALLED_FILES
set -euo pipefail
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/deb_file.sh" "$1"
deb=$(realpath "$deb") expected=$2

title='Vlna jdouci skrz desku - 1D FDTD'
# "Konec" is a 75x25 button at (128, 624) in the window: click its middle.
konec_x=165 konec_y=636

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    skip "needs root or sudo without a password"
fi
for tool in apt-get Xvfb xdotool flock; do
    command -v "$tool" >/dev/null || skip "$tool not found"
done

# The same test from another build folder installs the same package.
exec 9>>"${TMPDIR:-/tmp}/fdtd-slab-package-test.lock"
flock -w 900 9 || fail "another package test kept the lock for 15 minutes"

installed() {
    [ "$(dpkg-query -W -f='${Status}' fdtd-slab 2>/dev/null)" = "install ok installed" ]
}
installed && skip "fdtd-slab is already installed on this machine"

work=$(mktemp -d)
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
     apt-get -y -q -o DPkg::Lock::Timeout=600)
xvfb_pid='' app_pid='' ours=''
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$ours" ]; then "${apt[@]}" remove fdtd-slab >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

ours=1
"${apt[@]}" install "$deb" || fail "apt-get install failed"
installed || fail "fdtd-slab not installed after apt-get install"
while read -r file; do
    [ -f "/usr/$file" ] || fail "/usr/$file missing after install"
done <"$expected"

# -displayfd picks a free display, so parallel runs never share one.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
done
read -r display_number <"$work/display" || fail "Xvfb gave no display number"
export DISPLAY=:$display_number

QT_QPA_PLATFORM=xcb /usr/bin/fdtd_slab >"$work/app.log" 2>&1 &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1) || true
if [ -z "$window" ]; then
    cat "$work/app.log" >&2
    fail "no window titled \"$title\" within 60 s"
fi

xdotool mousemove --window "$window" "$konec_x" "$konec_y" click 1
for _ in $(seq 300); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "still running 30 s after the click on Konec"
status=0
wait "$app_pid" || status=$?
app_pid=''
[ "$status" -eq 0 ] || { cat "$work/app.log" >&2; fail "exit status $status after Konec"; }

"${apt[@]}" remove fdtd-slab || fail "apt-get remove failed"
ours=''
installed && fail "fdtd-slab still installed after apt-get remove"
[ ! -e /usr/bin/fdtd_slab ] || fail "/usr/bin/fdtd_slab left behind"
echo "installed program started and ended with status 0"
