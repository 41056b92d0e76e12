#!/usr/bin/env bash
# Builds the page and the site again, as `make web` does, from a copy of the
# sources in another folder, one level deeper, and checks that the page in
# each language and every file of the site are the first build's byte for
# byte. When they differ, says which.
# Usage: check_reproducible.sh SOURCE_DIR WORK_DIR FIRST_WEB_DIR
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
source_dir=$1 work_dir=$2 first=$3
copy=$work_dir/sources/again second=$work_dir/build-web

rm -rf "$work_dir"
mkdir -p "$copy"
# What web/CMakeLists.txt builds the page from.
for dir in web sim texts po plot words design run packaging; do
    cp -r "$source_dir/$dir" "$copy/"
done
# The tools from npm that the page's build uses (esbuild) are the same ones.
ln -s "$source_dir/node_modules" "$copy/node_modules"
mkdir -p "$copy/scripts"
cp "$source_dir/scripts/compile-catalogues" "$copy/scripts/"
"${CMAKE:-cmake}" -S "$copy/web" -B "$second" \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake >/dev/null
"${CMAKE:-cmake}" --build "$second" -j2 >/dev/null

(cd "$first" && sha256sum fdtd_slab*.html site/*)
[ -n "$(ls "$first/site")" ] || fail "no site in $first"
different=0
for page in "$first"/fdtd_slab*.html; do
    cmp "$page" "$second/${page##*/}" || different=1
done
[ "$(ls "$first"/fdtd_slab*.html | wc -l)" -eq "$(ls "$second"/fdtd_slab*.html | wc -l)" ] ||
    fail "the two builds made pages in different languages"
diff -r --brief "$first/site" "$second/site" || different=1
[ "$different" -eq 0 ] || fail "the two builds made different pages or sites"
echo "the two builds made the same page and site"
