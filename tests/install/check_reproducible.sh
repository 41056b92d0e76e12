#!/usr/bin/env bash
# Builds the Debian package again from the same sources, in a folder of its
# own and later than the first build, and checks that it is the first
# package byte for byte. Without SOURCE_DATE_EPOCH in the environment both
# take their dates from the changelog's latest entry. When they differ, shows
# where: the archive's members, the listing of the files, the files' bytes.
# Usage: check_reproducible.sh SOURCE_DIR WORK_DIR OUT_DIR FIRST_DEB_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
here=$(dirname "$0")
source_dir=$1 work_dir=$2 out_dir=$3
. "$here/deb_file.sh" "$4"
first=$deb
"$here/build_deb.sh" "$source_dir" "$work_dir" "$out_dir"
. "$here/deb_file.sh" "$out_dir"
second=$deb

sha256sum "$first" "$second"
if cmp -s "$first" "$second"; then
    echo "the two builds made the same package"
    exit 0
fi
for package in "$first" "$second"; do
    echo "== $package"
    ar tv "$package"
    dpkg-deb --contents "$package"
done
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb --raw-extract "$first" "$unpacked/first"
dpkg-deb --raw-extract "$second" "$unpacked/second"
diff -r "$unpacked/first" "$unpacked/second" || true
fail "the two builds made different packages"
