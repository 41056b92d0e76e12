#!/usr/bin/env bash
# Builds the Debian package as `make package` does -- the package preset's
# build with Debian's hardening flags, then CPack -- from scratch in folders of
# the test's own, as a packager builds: the package tests never see a stale
# package, nor a program built in part under earlier settings (moc, for one,
# does not run again when only its options change).
# Usage: build_deb.sh SOURCE_DIR WORK_DIR OUT_DIR
set -euo pipefail
source_dir=$1 work_dir=$2 out_dir=$3
rm -rf "$work_dir" "$out_dir"
"${CMAKE:-cmake}" -S "$source_dir" --preset package -B "$work_dir"
"${CMAKE:-cmake}" --build "$work_dir" -j2
"${CPACK:-cpack}" -G DEB --config "$work_dir/CPackConfig.cmake" -B "$out_dir"
