#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: usage scripts/test-windows.sh BUILD_DIR [ctest options].
# Wine gets a prefix of its own in a temporary folder, removed afterwards, and no display; one
# Wine server stays up for the whole run, so that each test does not pay for starting one.
# ctest starts every program through BUILD_DIR/tests/run-under-wine (cmake/ZrTesting.cmake),
# which finds the DLLs, Qt's plugins and the fonts. After ctest come the reasons of the skipped
# tests, each with its tests, and then one line counting the tests run (the failed ones among
# them, with any that could not start), skipped and failed.
set -euo pipefail
if [[ $# -lt 1 || ! -d $1 ]]; then
  echo "usage: scripts/test-windows.sh BUILD_DIR [ctest options]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
shift

wine_dir=/usr/lib/wine
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zr540-wine.XXXXXX")
export WINEPREFIX=$scratch/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no prompt to install .NET or the HTML engine
export WINEARCH=win64
# Also set by run-under-wine and by the widget tests' main: a program that missed the
# offscreen platform would spin on the windows one instead of failing.
export WINEQT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

finish() {
  "$wine_dir/wineserver" -k 2>/dev/null || true
  "$wine_dir/wineserver" -w 2>/dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

mkdir -p "$WINEPREFIX"
"$wine_dir/wineserver" -p
"$wine_dir/wine64" wineboot --init </dev/null >/dev/null 2>&1

results=$scratch/results.xml
status=0
# Every test has a time limit (the discovered ones their own): one that hangs fails.
(cd "$build" && ctest --output-on-failure --timeout 300 --output-junit "$results" "$@" </dev/null) || status=$?

# ctest's JUnit file: one <testcase status="run|fail|notrun|disabled"> per test, one that
# GoogleTest skipped holding <skipped message="SKIP_REGULAR_EXPRESSION_MATCHED">, and the
# output the test printed: GoogleTest's "file:line: Skipped" line and, after it, the reason
# that GTEST_SKIP() was given.
if [[ -f $results ]]; then
  awk '
    function unescape(s) {
      gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s); gsub(/&apos;/, "\047", s)
      gsub(/&#10;/, " ", s); gsub(/&amp;/, "\\&", s)
      return s
    }
    { sub(/\r$/, "") }
    /<testcase / {
      match($0, /name="[^"]*"/); name = unescape(substr($0, RSTART + 6, RLENGTH - 7))
      match($0, /status="[^"]*"/); state = substr($0, RSTART + 8, RLENGTH - 9)
      skipped = 0; reason = ""; after_skip = 0
    }
    # ctest marks a test that it could not start as skipped too: that one failed.
    /<skipped/ { skipped = ($0 ~ /SKIP_REGULAR_EXPRESSION_MATCHED/) }
    after_skip && reason == "" && !/^\[  SKIPPED \]/ { reason = unescape($0); sub(/^[ \t]+/, "", reason) }
    after_skip && /^\[  SKIPPED \]/ { after_skip = 0 }
    / Skipped$/ || /^Skipped$/ { after_skip = 1 }
    /<\/testcase>/ {
      if (skipped || state == "disabled") {
        ++skip
        if (reason == "") reason = "(no reason given)"
        if (!(reason in tests)) order[++reasons] = reason
        tests[reason] = tests[reason] "\n    " name
      } else {
        ++run
        if (state == "fail" || state == "notrun") ++failed
      }
    }
    END {
      for (i = 1; i <= reasons; ++i) printf "skipped: %s%s\n", order[i], tests[order[i]]
      printf "%d run, %d skipped, %d failed\n", run, skip, failed
    }' "$results"
fi
exit "$status"
