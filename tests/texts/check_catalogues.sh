#!/usr/bin/env bash
# Checks the catalogues of po/ as translators and the build need them: the
# template holds every text of the code (made again from the sources, it has
# the same messages); every catalogue passes msgfmt --check (its plural forms
# as many as its Plural-Forms says, the {name} placeholders of python-brace-
# format kept) and is complete against the template (msgcmp), with nothing
# fuzzy or untranslated; and each translation has the placeholders of its
# source, every one and no other. Prints what is wrong.
# Usage: check_catalogues.sh SOURCE_DIR
set -euo pipefail
cd "$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

scripts/update-po "$scratch/template.pot"
messages() { msgcat --no-location --no-wrap --sort-output "$1" | grep -v '^#' | sed '/^msgid ""$/,/^$/d'; }
diff <(messages po/fdtd_slab.pot) <(messages "$scratch/template.pot") >"$scratch/template.diff" ||
    fail "po/fdtd_slab.pot is not the code's (run scripts/update-po):$(echo; head -n 20 "$scratch/template.diff")"

for catalogue in po/*.po; do
    msgfmt --check --output-file=/dev/null "$catalogue" 2>"$scratch/msgfmt" ||
        fail "msgfmt --check $catalogue: $(grep -v 'PO-Revision-Date' "$scratch/msgfmt")"
    msgcmp "$catalogue" po/fdtd_slab.pot 2>"$scratch/msgcmp" || fail "msgcmp $catalogue: $(cat "$scratch/msgcmp")"
    [ -z "$(msgattrib --only-fuzzy --no-obsolete "$catalogue")" ] || fail "$catalogue has fuzzy entries"
    [ -z "$(msgattrib --untranslated --no-obsolete "$catalogue")" ] || fail "$catalogue has untranslated entries"
done

/usr/bin/python3 - po/*.po <<'PYTHON' || failures=$((failures + 1))
import re, sys, polib
placeholders = lambda text: sorted(re.findall(r'\{([a-z]+)\}', text))
wrong = 0
for path in sys.argv[1:]:
    for entry in polib.pofile(path):
        if entry.obsolete:
            continue
        sources = [entry.msgid] + ([entry.msgid_plural] if entry.msgid_plural else [])
        forms = list(entry.msgstr_plural.values()) if entry.msgid_plural else [entry.msgstr]
        for form in forms:
            if form and placeholders(form) != placeholders(sources[-1]) and placeholders(form) != placeholders(sources[0]):
                print(f'FAIL: {path}: placeholders of "{form}" are not those of "{entry.msgid}"')
                wrong += 1
sys.exit(1 if wrong else 0)
PYTHON
[ "$failures" -eq 0 ] && echo "the template is the code's; every catalogue is complete and checked"
[ "$failures" -eq 0 ]
