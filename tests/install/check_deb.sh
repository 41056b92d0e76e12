#!/usr/bin/env bash
# Checks the built Debian package without installing it: its name, version and
# architecture, the dependencies the program needs at run time, and that it
# holds exactly the installed files, owned by root.
# Usage: check_deb.sh DEB_DIR VERSION INSTALLED_FILES
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/deb_file.sh" "$1"
version=$2 expected=$3

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = fdtd-slab ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"

# The libraries come from shlibdeps; the font is not linked and must be named
# by hand. Qt's platform plugins need no name: libqt6gui6 brings xcb's.
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    grep -Fxq "$package" <<<"$names" || fail "Depends lacks $package"
done
! grep -Fxq qt6-qpa-plugins <<<"$names" || fail "Depends names qt6-qpa-plugins, which the program does not need"
# Qt's Wayland plugin makes the program a Wayland client on a Wayland
# desktop; without it the program still runs there, through Xwayland.
[ "$(field Recommends)" = qt6-wayland ] || fail "Recommends is '$(field Recommends)', not qt6-wayland"
! grep -Fxq qt6-wayland <<<"$names" || fail "Depends names qt6-wayland, which X11 desktops do not need"

contents=$(dpkg-deb --contents "$deb")
diff -u <(sed 's|^|./usr/|' "$expected") \
        <(awk '$1 ~ /^-/ { print $6 }' <<<"$contents" | LC_ALL=C sort) \
    || fail "package files differ from $expected"
if awk '$2 != "root/root"' <<<"$contents" | grep .; then
    fail "files not owned by root"
fi
grep -Eq '^-rwxr-xr-x .* \./usr/bin/fdtd_slab$' <<<"$contents" || fail "usr/bin/fdtd_slab is not mode 755"
echo "package ok: $(basename "$deb"), $(stat -c %s "$deb") bytes"
