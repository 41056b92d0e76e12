#!/usr/bin/env bash
# Configures and builds the program as `make run` does on a machine with only
# the packages for building and running it: tests and benchmarks off, and the
# packages only the tests, the benchmarks and the packaging use hidden from
# CMake (never removed from this machine). Xlib stays visible: the program
# uses it, and qt6-base-dev brings its headers. Built without optimization
# (build type None), a fifth quicker: what is checked is what the
# configuration finds and that the program links and starts.
# Usage: build_program_only.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
source_dir=$1 work_dir=$2 version=$3

hidden=()
for package in GTest benchmark; do
    hidden+=("-DCMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
# pkg-config (FFTW's way in) is hidden by naming a missing program, not by
# disabling its module: Qt's own FindXKB calls pkg_check_modules regardless.
hidden+=(-DPKG_CONFIG_EXECUTABLE=/nonexistent/pkg-config)
"${CMAKE:-cmake}" -S "$source_dir" -B "$work_dir" --no-warn-unused-cli \
    -DCMAKE_BUILD_TYPE=None \
    -DFDTD_BUILD_TESTS=OFF -DFDTD_BUILD_BENCHMARKS=OFF \
    "${hidden[@]}"

# Tools and libraries found by find_program or find_library leave their
# variable in the cache: none of the test, benchmark or packaging ones may be
# looked for.
looked_for=$(grep -E '^(DESKTOP_FILE_VALIDATE|APPSTREAMCLI|LINTIAN|VALGRIND|XDOTOOL|MEEP_LIBRARY|DPKG_BUILDFLAGS|HELP2MAN|GTest_DIR|benchmark_DIR|FFTW3_[A-Z_]+):' \
             "$work_dir/CMakeCache.txt" || true)
[ -z "$looked_for" ] || fail "a build without tests, benchmarks or packaging looked for: $looked_for"

"${CMAKE:-cmake}" --build "$work_dir" --target fdtd_slab -j2
[ "$("$work_dir/app/fdtd_slab" --version)" = "fdtd_slab $version" ] || fail "the program built does not print its version"
echo "program configured and built without the test, benchmark and packaging packages"
