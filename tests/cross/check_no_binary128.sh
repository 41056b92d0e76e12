#!/usr/bin/env bash
# Fails when the given objects or static libraries call binary128 ("quad")
# arithmetic, which processors without an 80-bit type (aarch64, riscv64 ...)
# compute in software: libgcc's TF-mode routines (__addtf3, __extenddftf2,
# __lttf2 ...) and libm's long double functions (cosl, sqrtl, llrintl ...).
# Prints each call found and how many routines there are.
# Usage: check_no_binary128.sh NM LIBM OBJECT...
set -euo pipefail
nm=$1 libm=$2
shift 2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# libm's long double functions: those exported beside their double namesake
# (cosl beside cos), and the _Float128 ones.
"$nm" -D --defined-only "$libm" | awk '{ sub(/@.*/, "", $3); print $3 }' | sort -u >"$scratch/libm"
awk 'NR == FNR { exported[$0] = 1; next }
     /f128$/ || (/l$/ && (substr($0, 1, length($0) - 1) in exported))' \
    "$scratch/libm" "$scratch/libm" >"$scratch/forbidden"
[ -s "$scratch/forbidden" ] || { echo "no long double functions found in $libm" >&2; exit 2; }

# Undefined symbols, each with the object that calls it.
"$nm" -u -A "$@" | awk '{ print $NF, $1 }' | sort -u >"$scratch/calls"
awk 'NR == FNR { forbidden[$0] = 1; next }
     ($1 in forbidden) || $1 ~ /^__[a-z]+tf[23]$/ || $1 ~ /^__(fix|fixuns)tf[sdt]i$/ ||
     $1 ~ /^__float(un)?[sdt]itf$/ || $1 ~ /^__(mul|div)tc3$/' \
    "$scratch/forbidden" "$scratch/calls" >"$scratch/found"

routines=$(awk '{ print $1 }' "$scratch/found" | sort -u | wc -l)
echo "binary128 routines called: $routines, by $(wc -l <"$scratch/found") object-routine pairs"
awk '{ print "  " $1 "  in " $2 }' "$scratch/found"
[ "$routines" -eq 0 ]
