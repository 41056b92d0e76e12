#!/usr/bin/env bash
# Compiles the core and the shared folders (plot, words, design, run) as ports and outside checks do: every source
# file on one fixed command line, with the compiler, its standard library and
# nothing else (no Qt, no build system), with and without each of the two
# switches FDTD_NO_EXTENDED and FDTD_NO_FP_FLAGS. Prints each failing compile.
# Usage: compile_without_qt.sh SOURCE_DIR COMPILER [FLAG...]
set -euo pipefail
cd "$1"
shift

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

files=(sim/*.cpp texts/*.cpp plot/*.cpp words/*.cpp design/*.cpp run/*.cpp)
# FDTD_NO_EXTENDED only matters where long double is the x87 type: elsewhere
# (arm64, WebAssembly) the sets with it are the sets without it, compiled again.
switch_sets=("" "-DFDTD_NO_FP_FLAGS")
macros=$(echo | "$@" -std=c++20 -dM -E -x c++ -)
if grep -qx '#define __LDBL_MANT_DIG__ 64' <<<"$macros"; then
    switch_sets+=("-DFDTD_NO_EXTENDED" "-DFDTD_NO_EXTENDED -DFDTD_NO_FP_FLAGS")
fi
# Most files read neither switch: where a file preprocesses to the same text as
# under a set already compiled, the compiler would see the same input again,
# and that compile is left out.
declare -A compiled
failures=0
left_out=0
for switches in "${switch_sets[@]}"; do
    for file in "${files[@]}"; do
        # shellcheck disable=SC2086  # two switches are two words
        line=("$@" -std=c++20 -O2 -ffp-contract=off -I. -Isim -Itexts -Iplot -Iwords -Idesign -Irun $switches)
        if text=$("${line[@]}" -E "$file" 2>/dev/null | md5sum); then
            if [ -n "${compiled[$text]:-}" ]; then
                left_out=$((left_out + 1))
                continue
            fi
            compiled[$text]=1
        fi
        if ! "${line[@]}" -c "$file" -o "$scratch/object.o" 2>"$scratch/errors"; then
            echo "FAIL: $* ${switches:-(no switch)} $file"
            head -n 20 "$scratch/errors"
            failures=$((failures + 1))
        fi
    done
done
echo "$*: ${#files[@]} files in sim/, texts/, plot/, words/, design/ and run/, each with ${#switch_sets[@]} sets of switches" \
     "($left_out compiles left out as the same text again), $failures failed"
[ "$failures" -eq 0 ]
