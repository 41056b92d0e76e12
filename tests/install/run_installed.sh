#!/usr/bin/env bash
# Installs the built package with apt as a user would, starts the installed
# program under an X server of its own, waits for its window, ends it with
# "Konec", checks the exit status; starts it again on a Wayland compositor of
# its own, where it must be a Wayland client; removes the package again.
# Both desktops must tie the window to the desktop entry: X11 by the window's
# class, Wayland by the app id.
# Exits 77 (skipped) where the machine does not allow this: without root or
# sudo without a password, without apt-get, Xvfb, xdotool or weston, or where
# the package is already installed and so not this test's to remove.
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
for tool in apt-get Xvfb xdotool weston flock; do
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
xvfb_pid='' weston_pid='' app_pid='' ours=''
cleanup() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; fi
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
entry=/usr/$(grep '^share/applications/' "$expected")
desktop_id=$(basename "$entry" .desktop)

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
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
xdotool search --classname "^$wm_class\$" | grep -Fxq "$window" \
    || fail "the window's class is not the desktop entry's StartupWMClass $wm_class"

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
kill "$xvfb_pid"
xvfb_pid=''

# A Wayland desktop: a headless Weston on a socket of its own, the session
# variables as a desktop sets them (X11 left unreachable), Qt's choice of
# platform left to Qt. WAYLAND_DEBUG logs the requests the program sends.
runtime=$work/runtime
mkdir -m 700 "$runtime"
socket=$runtime/wayland-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-test \
    --width=1280 --height=1024 --idle-time=0 --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 300); do
    [ -S "$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$work/weston.log" >&2; fail "weston did not start"; }
    sleep 0.1
done
[ -S "$socket" ] || fail "weston made no socket within 30 s"
env -u QT_QPA_PLATFORM -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=wayland-test \
    XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=client /usr/bin/fdtd_slab >"$work/wayland.log" 2>&1 &
app_pid=$!
app_id=''
for _ in $(seq 600); do
    app_id=$(sed -n 's/.*xdg_toplevel@[0-9]*\.set_app_id("\(.*\)")$/\1/p' "$work/wayland.log" | head -n1)
    [ -n "$app_id" ] && break
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/wayland.log" >&2; fail "the program ended on Wayland before showing its window"; }
    sleep 0.1
done
[ -n "$app_id" ] || fail "no Wayland window within 60 s"
[ "$app_id" = "$desktop_id" ] || fail "the Wayland app id is $app_id, not the desktop entry's $desktop_id"
kill "$app_pid"
wait "$app_pid" || true
app_pid=''

"${apt[@]}" remove fdtd-slab || fail "apt-get remove failed"
ours=''
installed && fail "fdtd-slab still installed after apt-get remove"
[ ! -e /usr/bin/fdtd_slab ] || fail "/usr/bin/fdtd_slab left behind"
echo "installed program started and ended with status 0"
