#!/bin/sh
# Runs the fault listing with the processor's flags ($1) and with the program
# noting the faults itself ($2); fails with the lines that differ. A cross
# build's programs run under the emulator named in EMULATOR.
set -eu
flags=$(${EMULATOR:-} "$1") || { echo "$1 failed"; exit 1; }
noted=$(${EMULATOR:-} "$2") || { echo "$2 failed"; exit 1; }
if [ "$flags" != "$noted" ]; then
    echo "The faults end differently with the program noting them itself:"
    printf '%s\n' "$flags" >"${TMPDIR:-/tmp}/flags.$$"
    printf '%s\n' "$noted" | diff "${TMPDIR:-/tmp}/flags.$$" - || true
    rm -f "${TMPDIR:-/tmp}/flags.$$"
    exit 1
fi
printf '%s\n' "$flags" | grep -c ': no error' | sed 's/^/runs without error: /'
printf '%s\n' "$flags" | grep -v ': no error' | sed 's/.*: \(.*\) at step.*/\1/' | sort | uniq -c
