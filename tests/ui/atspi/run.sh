#!/usr/bin/env bash
# Runs walk.py against the tool in each interface language, each on its own X display
# (Xvfb), session bus and accessibility bus, with a profile folder of its own.
#   run.sh TOOL SOURCE_DIR
# Exit 77 (skipped) when a program it needs is missing: xvfb-run, dbus-run-session, the
# AT-SPI bus launcher (at-spi2-core) or a python3 with pyatspi (python3-pyatspi).
set -u
tool=${1:?usage: run.sh TOOL SOURCE_DIR}
source_dir=${2:?usage: run.sh TOOL SOURCE_DIR}
here=$(cd "${0%/*}" && pwd)

skip() { echo "skipped: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is missing (Debian: xvfb, xauth)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (Debian: dbus-daemon)"
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [[ -x $candidate ]] && launcher=$candidate
done
[[ -n $launcher ]] || skip "the AT-SPI bus launcher is missing (Debian: at-spi2-core)"
# pyatspi is Debian's system Python module: a python3 of its own earlier on PATH lacks it.
python=""
for candidate in /usr/bin/python3 "$(command -v python3)"; do
  if [[ -x $candidate ]] && "$candidate" -c 'import pyatspi' 2>/dev/null; then python=$candidate; break; fi
done
[[ -n $python ]] || skip "no python3 with pyatspi (Debian: python3-pyatspi)"

# The tool runs on a real X display here, where libxkbcommon strndup()s a name from a buffer
# with no terminating NUL, which is correct: a sanitizer build's strict string checks take it
# for an overflow in that library, so they are left off for this test only.
if [[ -n ${ASAN_OPTIONS:-} ]]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}
fi
# The walk's own buses: never a session's accessibility bus that happens to be in the environment.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS
status=0
for language in zh en; do
  profile=$(mktemp -d)
  mkdir -p "$profile/config/com.zr540.codegen" "$profile/data" "$profile/runtime"
  chmod 700 "$profile/runtime"
  # The store the tool reads its language from, as the menu leaves it.
  [[ $language == en ]] && printf '{"interfaceLanguage":"en"}\n' >"$profile/config/com.zr540.codegen/localstorage.json"
  HOME=$profile XDG_CONFIG_HOME=$profile/config XDG_DATA_HOME=$profile/data XDG_RUNTIME_DIR=$profile/runtime \
    timeout -k 5 150 xvfb-run -a -s '-screen 0 1280x800x24' \
    dbus-run-session -- "$python" "$here/walk.py" --app "$tool" --language "$language" \
    --keys "$source_dir/config/fieldkey.h" --timeout 90
  result=$?
  rm -rf "$profile"
  if [[ $result -ne 0 ]]; then
    [[ $result -eq 124 ]] && echo "$language: the walk ran out of time"
    status=1
  fi
done
exit $status
