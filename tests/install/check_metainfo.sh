#!/usr/bin/env bash
# Checks the package's AppStream metadata, what software centres list the
# program by: valid to appstreamcli without network, tied to the package's
# desktop entry and program, named as the entry is, its newest release the
# changelog's, its languages those of the desktop entry's actions, each with
# the share of its catalogue in PO_DIR that msgfmt counts translated.
# Usage: check_metainfo.sh DEB_DIR VERSION PO_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/deb_file.sh" "$1"
version=$2 po_dir=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
shopt -s nullglob
files=("$root"/usr/share/metainfo/*)
shopt -u nullglob
[ ${#files[@]} -eq 1 ] || fail "expected one file in /usr/share/metainfo, found ${#files[@]}"
metainfo=${files[0]}
id=$(basename "$metainfo" .metainfo.xml)

# The project has no domain of its own, so its ID is reverse-DNS under the
# reserved developers.invalid; the validator does not know that top-level
# domain and says so (cid-maybe-not-rdns, an info). Only that remark is let
# through: --strict fails on any other, infos included.
validate=(--no-net --strict --override=cid-maybe-not-rdns=pedantic)
appstreamcli=${APPSTREAMCLI:-appstreamcli}
"$appstreamcli" validate "${validate[@]}" "$metainfo" || fail "appstreamcli validate: $metainfo"
# With the rest of the package: the desktop entry it launches is there.
"$appstreamcli" validate-tree "${validate[@]}" "$root" || fail "appstreamcli validate-tree"

# The metadata is read by plain patterns: it is this project's own file,
# one element to a line.
element() { sed -n "s|^ *<$1>\(.*\)</${1%% *}>\$|\1|p" "$metainfo"; }
[ "$(element id)" = "$id" ] || fail "the ID $(element id) is not the file's name $id"
[ "$(element 'launchable type="desktop-id"')" = "$id.desktop" ] \
    || fail "it launches $(element 'launchable type="desktop-id"'), not $id.desktop"
entry=$root/usr/share/applications/$id.desktop
[ "$(element name)" = "$(sed -n '/^\[Desktop Entry\]$/,/^\[/{s/^Name=//p}' "$entry")" ] \
    || fail "its name is not the desktop entry's"
binary=$(element binary)
[ -x "$root/usr/bin/$binary" ] || fail "it provides the program $binary, which the package lacks"

# The newest release, listed first, is the changelog's first entry.
read -r release_version release_date < <(
    grep -m1 -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | sed 's/.*version="\([^"]*\)" date="\([^"]*\)"/\1 \2/')
changelog_date=$(zcat "$root/usr/share/doc/fdtd-slab/changelog.gz" | sed -n '0,/^ -- /s/^ -- .*>  //p')
[ "$release_version" = "$version" ] || fail "the newest release is $release_version, not $version"
[ "$release_date" = "$(date -u -d "$changelog_date" +%F)" ] \
    || fail "release $release_version is dated $release_date, the changelog says $changelog_date"
# The languages, in the order of the desktop entry's actions, each with the
# whole percentage of its messages translated, fuzzy ones not.
actions=$(sed -n '/^\[Desktop Entry\]$/,/^\[/{s/^Actions=//p}' "$entry")
listed=$(sed -n 's|^ *<lang percentage="\([0-9]*\)">\([a-z]*\)</lang>$|\2 \1|p' "$metainfo")
expected=$(for tag in ${actions//;/ }; do
    statistics=$(LC_ALL=C msgfmt --statistics -o /dev/null "$po_dir/$tag.po" 2>&1)
    count() { grep -o "[0-9]* $1" <<<"$statistics" | cut -d' ' -f1 || echo 0; }
    translated=$(count translated) fuzzy=$(count fuzzy) untranslated=$(count untranslated)
    echo "$tag $(( 100 * translated / (translated + fuzzy + untranslated) ))"
done)
[ -n "$expected" ] && [ "$listed" = "$expected" ] \
    || fail "the languages listed are"$'\n'"$listed"$'\n'"not, as in the desktop entry and the catalogues,"$'\n'"$expected"
[ "$(grep -c '<languages>' "$metainfo")" -eq 1 ] || fail "the languages are not listed once"

echo "AppStream metadata ok: $id, release $release_version of $release_date"
