#!/usr/bin/env bash
# Checks the program's command line, which must answer without any display,
# before the program would connect to one: --help and --version print and end
# with status 0, an unknown option, an argument, a pace that is not a whole
# number or a language the program does not have ends with status 2 and one
# error line before the usage; Qt's own options still reach Qt.
# Usage: check_command_line.sh PROGRAM VERSION
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
program=$1
version=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Without a display: no DISPLAY or WAYLAND_DISPLAY, and the X11 platform, so
# that the program fails if it tries to connect (checked first).
headless=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 60)
status=0
{ "${headless[@]}" "$program" >/dev/null 2>&1; } 2>/dev/null || status=$?  # Qt aborts
[ "$status" -ne 0 ] || fail "without a display the program ran: this check could not see a connection"

# arguments | exit status | first line expected (on stdout for 0, stderr otherwise)
cases=(
    "--version|0|fdtd_slab $version"
    "-v|0|fdtd_slab $version"
    "-platform xcb -style fusion --version|0|fdtd_slab $version"
    "--help|0|Usage: *"
    "-h|0|Usage: *"
    "--no-such-option|2|fdtd_slab: Unknown option 'no-such-option'."
    "-x|2|fdtd_slab: Unknown option 'x'."
    "stray|2|fdtd_slab: unexpected argument 'stray'"
    "-platform offscreen stray|2|fdtd_slab: unexpected argument 'stray'"
    "--steps-per-second=2000 --version|0|fdtd_slab $version"
    "--steps-per-second 0 --version|0|fdtd_slab $version"
    "--steps-per-second=fast|2|fdtd_slab: --steps-per-second takes a whole number of steps a second from 1 up, or 0 for as fast as the machine allows, not 'fast'"
    "--steps-per-second=-5|2|fdtd_slab: --steps-per-second takes a whole number * not '-5'"
    "--steps-per-second=2.5|2|fdtd_slab: --steps-per-second takes a whole number * not '2.5'"
    "--steps-per-second=99999999999|2|fdtd_slab: --steps-per-second takes a whole number * not '99999999999'"
    "--steps-per-second|2|fdtd_slab: Missing value after '--steps-per-second'."
    # A language as users write it reduces to one the program has, or is refused.
    "--language=cs --version|0|fdtd_slab $version"
    "--language en --version|0|fdtd_slab $version"
    "--language=EN --version|0|fdtd_slab $version"
    "--language=en-GB --version|0|fdtd_slab $version"
    "--language=de_DE.UTF-8 --version|0|fdtd_slab $version"
    "--language=uk -platform xcb --version|0|fdtd_slab $version"
    "--language=xx|2|fdtd_slab: --language=xx: not one of cs, en, sk, de, pl, fr, es, uk"
    "--language=pt_BR|2|fdtd_slab: --language=pt_BR: not one of cs, en, sk, de, pl, fr, es, uk"
    "--language=|2|fdtd_slab: --language=: not one of cs, en, sk, de, pl, fr, es, uk"
    "--language=en-|2|fdtd_slab: --language=en-: not one of cs, en, sk, de, pl, fr, es, uk"
    "--language=xx --version|2|fdtd_slab: --language=xx: not one of *"
    "--language|2|fdtd_slab: Missing value after '--language'."
)
for case in "${cases[@]}"; do
    IFS='|' read -r arguments expected_status expected_line <<<"$case"
    read -r -a argv <<<"$arguments"
    status=0
    "${headless[@]}" "$program" "${argv[@]}" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ "$status" -eq "$expected_status" ] || fail "fdtd_slab $arguments: exit status $status, not $expected_status"
    if [ "$status" -eq 0 ]; then shown=$scratch/out quiet=$scratch/err; else shown=$scratch/err quiet=$scratch/out; fi
    # shellcheck disable=SC2053 # the expected line may be a pattern
    [[ "$(head -n1 "$shown")" == $expected_line ]] || fail "fdtd_slab $arguments printed: $(head -n1 "$shown")"
    if [ "$status" -eq 2 ]; then
        [ "$(grep -c '^fdtd_slab: ' "$shown")" -eq 1 ] || fail "fdtd_slab $arguments gave more than one error line"
        grep -q '^Usage: ' "$shown" || fail "fdtd_slab $arguments gave no usage"
    fi
    [ ! -s "$quiet" ] || fail "fdtd_slab $arguments also printed: $(cat "$quiet")"
done
"${headless[@]}" "$program" --help >"$scratch/out"
for option in '-h, --help' '-v, --version' '--steps-per-second <N>' '--language <LL>'; do
    grep -q -- "$option" "$scratch/out" || fail "the usage does not list $option"
done
# Each language by its tag and its own name.
for language in 'cs (Čeština)' 'en (English)' 'sk (Slovenčina)' 'de (Deutsch)' 'pl (Polski)' \
                'fr (Français)' 'es (Español)' 'uk (Українська)'; do
    tr -s ' \n' '  ' <"$scratch/out" | grep -qF -- "$language" || fail "the usage does not list $language"
done

# Qt's own options still reach Qt: with -platform offscreen the program needs
# no display and keeps running, where without it it ended at once above.
"${headless[@]}" "$program" -platform offscreen -style fusion >"$scratch/out" 2>&1 &
pid=$!
sleep 2
kill -0 "$pid" 2>/dev/null || fail "fdtd_slab -platform offscreen ended: $(cat "$scratch/out")"
kill "$pid"
wait "$pid" || true
echo "command line ok without a display"
