# Sourced by the package tests: sets $deb to the one package in the folder $1.
shopt -s nullglob
debs=("$1"/fdtd-slab_*.deb)
shopt -u nullglob
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one fdtd-slab package in $1, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
