#!/usr/bin/env bash
# Builds the Debian package from the build tree into OUT_DIR, as `make package`
# does, so that the package tests never see a stale one.
# Usage: build_deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build_dir=$1 out_dir=$2
rm -rf "$out_dir"
"${CPACK:-cpack}" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$out_dir"
