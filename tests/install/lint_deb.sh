#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the built package: any error or
# warning fails. The package carries no overrides; one would need its reason
# written beside it.
# Usage: lint_deb.sh DEB_DIR
set -euo pipefail
. "$(dirname "$0")/deb_file.sh" "$1"
"${LINTIAN:-lintian}" --fail-on error,warning --display-info "$deb" \
    || { echo "FAIL: lintian reports errors or warnings" >&2; exit 1; }
echo "lintian: no errors or warnings"
