#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: usage scripts/test-windows.sh BUILD_DIR [ctest options].
# Wine gets a prefix of its own in a temporary folder, removed afterwards, and no display; one
# Wine server stays up for the whole run, so that each test does not pay for starting one.
set -euo pipefail
build=$1
shift

wine_dir=/usr/lib/wine
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/zr540-wine.XXXXXX")
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompt to install .NET or the HTML engine
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

finish() {
  "$wine_dir/wineserver" -k 2>/dev/null || true
  "$wine_dir/wineserver" -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT

"$wine_dir/wineserver" -p
"$wine_dir/wine64" wineboot --init </dev/null >/dev/null 2>&1
cd "$build"
ctest --output-on-failure "$@" </dev/null
