#!/usr/bin/env bash
# Smoke test of the Windows package under Wine, on a real X display (Xvfb) with Qt's windows
# platform: the installer installs silently into a private Wine prefix; the installed tool
# shows its first page; a header export and a project export run, from the keyboard, against
# the installed generation service; the saved easy_reg.h and the unpacked project are
# byte-identical to what the Linux build's zr540 writes for the same preset; the uninstaller
# leaves no file and no registry key of the installation behind.
#
#   scripts/windows-smoke.sh [WINDOWS_BUILD] [LINUX_BUILD]     (defaults: build-windows build)
#
# WINDOWS_BUILD holds the package (make windows), LINUX_BUILD the Linux zr540. Screenshots
# go to WINDOWS_BUILD/windows-smoke/, which the script prints. Exit status: 0 passed, 1 failed,
# 2 the machine lacks something. ZR_SMOKE_KEEP=1 keeps the Wine prefix and the logs.
#
# Dialogs are Qt's own (the platform option dialogs=none): Wine's native folder picker does not
# take a typed folder reliably, while Qt's takes a typed path at once, under the same platform.
set -euo pipefail

windows_build=$(realpath "${1:-build-windows}")
linux_build=$(realpath "${2:-build}")
started=$SECONDS

say() { echo "windows-smoke: $*"; }
cannot() { echo "windows-smoke: $*" >&2; exit 2; }

wine_dir=/usr/lib/wine
wine64=$wine_dir/wine64
wineserver=$wine_dir/wineserver
for tool in Xvfb xdotool import convert timeout; do
  command -v "$tool" >/dev/null || cannot "$tool is required (make deps)"
done
[ -x "$wine64" ] || cannot "$wine64 is required (package wine64)"

cache=$windows_build/CMakeCache.txt
[ -f "$cache" ] || cannot "$windows_build is no build folder (make windows)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
url=$(sed -n 's/^ZR_SERVICE_BASE_URL:STRING=//p' "$cache")
name=zr540-codegen-$version-win64
setup=$windows_build/package/$name-setup.exe
stage=$windows_build/package/$name
[ -f "$setup" ] && [ -d "$stage" ] || cannot "no $setup (make windows)"
zr540=$linux_build/cli/zr540
[ -x "$zr540" ] || cannot "no Linux zr540 in $linux_build (make build)"
hostport=${url#http://}
hostport=${hostport%%/*}
service_host=${hostport%:*}
service_port=${hostport#*:}
answers() { (exec 3<>"/dev/tcp/$service_host/$service_port") 2>/dev/null; }
answers && cannot "something already answers at $hostport, the tool's service address; stop it first"

shots=$windows_build/windows-smoke
rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d "${TMPDIR:-/tmp}/zr540-smoke.XXXXXX")
out=$work/out
mkdir -p "$out" "$work/home" "$work/linux"

# Wine in a prefix and a home of its own, so that nothing reaches the user's desktop, and
# without its desktop integration (menu entries and file types of the host).
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all HOME=$work/home LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR

xvfb_pid="" tool_pid="" service_pid=""
finish() {
  local status=$?
  set +e
  for pid in $tool_pid $service_pid; do kill "$pid" 2>/dev/null; done
  timeout 30 "$wineserver" -k 2>/dev/null
  timeout 30 "$wineserver" -w 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ "${ZR_SMOKE_KEEP:-0}" = 1 ]; then say "kept $work"; else rm -rf "$work"; fi
  [ "$status" -eq 0 ] && say "passed in $((SECONDS - started)) s; screenshots in $shots"
  exit "$status"
}
trap finish EXIT
trap 'exit 1' INT TERM

fail() {
  echo "windows-smoke: FAILED: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$shots/failure.png" 2>/dev/null && echo "windows-smoke: the screen at the failure: $shots/failure.png" >&2
  [ -s "$work/tool.log" ] && { echo "windows-smoke: the tool's stderr:" >&2; tail -n 20 "$work/tool.log" >&2; }
  exit 1
}

# Waits up to $1 seconds for the command that follows to succeed.
within() {
  local limit=$1 until
  shift
  until=$((SECONDS + limit))
  while ! "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.2
  done
}

# Wine runs and exits within a time limit; settle waits until every Wine process of the prefix
# has ended, and with it the server, which has then written the registry files.
wine_run() { local limit=$1; shift; timeout -k 10 "$limit" "$wine64" "$@"; }
settle() { timeout 120 "$wineserver" -w || fail "Wine's processes did not end within 120 s"; }

# A private display; Xvfb picks a free number itself.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 5>&-
within 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=:$(cat "$work/display")
export DISPLAY

say "a fresh Wine prefix"
wine_run 300 wineboot --init >"$work/wineboot.log" 2>&1 || fail "wineboot failed: $(tail -n 5 "$work/wineboot.log")"
settle
# Drive O: is the folder the exports go to, outside the prefix.
ln -s "$out" "$WINEPREFIX/dosdevices/o:"
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
[ -n "$user_dir" ] || fail "the Wine prefix has no user folder"
install_dir="$user_dir/AppData/Local/Programs/ZR540 Code Generator"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/ZR540 Code Generator.lnk"

# What the prefix holds: every file and folder under drive_c, and every registry key and value
# name of the user's and the machine's hives.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 -printf 'file %p\n') >"$work/$1.tmp"
  for hive in user system; do
    awk -v hive="$hive" '
      /^\[/ { key = substr($0, 2, index($0, "] ") - 2); print "key " hive ":" key; next }
      /^@=/ { print "value " hive ":" key " @"; next }
      /^"/ { if (match($0, /^"([^"\\]|\\.)*"=/)) print "value " hive ":" key " " substr($0, 1, RLENGTH - 1) }
    ' "$WINEPREFIX/$hive.reg" >>"$work/$1.tmp"
  done
  LC_ALL=C sort -u "$work/$1.tmp" >"$work/$1"
  rm "$work/$1.tmp"
}
added() { LC_ALL=C comm -13 "$work/$1" "$work/$2"; } # in $2, not in $1

snapshot before-install
say "installing $(basename "$setup")"
wine_run 300 "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed (exit $?)"
settle
snapshot installed
[ -d "$install_dir" ] || fail "the installer made no $install_dir"
diff <(cd "$stage" && find . -type f | LC_ALL=C sort) \
  <(cd "$install_dir" && find . -type f ! -path ./uninstall.exe | LC_ALL=C sort) >"$work/files.diff" ||
  fail "the installed files differ from the package's (< package, > installed):
$(cat "$work/files.diff")"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller in $install_dir"
[ -f "$shortcut" ] || fail "no Start menu entry $shortcut"
progid=ZR540.CodeGenerator.Configuration
for key in "Software\\\\Classes\\\\.zr540" "Software\\\\Classes\\\\$progid\\\\DefaultIcon" \
  "Software\\\\Classes\\\\$progid\\\\shell\\\\open\\\\command" \
  "Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\com.zr540.codegen"; do
  grep -qxF "key user:$key" "$work/installed" || fail "the installer wrote no HKCU\\$key"
done
grep -A3 -F "[Software\\\\Classes\\\\.zr540]" "$WINEPREFIX/user.reg" | grep -qxF "@=\"$progid\"" ||
  fail ".zr540 does not name $progid"
say "installed: $(find "$install_dir" -type f | wc -l) files, the Start menu entry, the .zr540 file type"

say "starting the installed service and tool"
(exec timeout -k 10 600 "$wine64" "$install_dir/zr540-gen-service.exe" --address "$service_host" \
  --port "$service_port") >"$work/service.log" 2>&1 &
service_pid=$!
within 30 answers || fail "the installed zr540-gen-service.exe does not answer at $hostport: $(tail -n 5 "$work/service.log")"
: >"$work/tool.log"
(cd "$install_dir" && ZR_BENCH_PAINT_PROBE=1 WINEQT_QPA_PLATFORM=windows:dialogs=none \
  exec timeout -k 10 600 "$wine64" "$install_dir/zr540-codegen.exe") >"$work/tool.out" 2>"$work/tool.log" &
tool_pid=$!

# The paint probe's lines, which end with CR LF on Windows.
tag() { awk -v t="$1" '{ sub(/\r$/, "") } $1 == t { $1 = ""; print substr($0, 2); exit }' "$work/tool.log"; }
has_tag() { [ -n "$(tag "$1")" ]; }
main_window() { xdotool search --onlyvisible --name '^ZR540' 2>/dev/null | head -n 1; }
# The visible windows that are not the main one: the dialogs.
dialogs() { xdotool search --onlyvisible --name '.+' 2>/dev/null | grep -vx "$wid" || true; }
has_dialog() { [ -n "$(dialogs)" ]; }
no_dialog() { [ -z "$(dialogs)" ]; }
key() { xdotool key --delay 150 "$@"; }
shoot() { import -window root "$shots/$1.png" || fail "no screenshot $1"; say "screenshot $shots/$1.png"; }

within 120 has_tag first-paint || fail "the installed tool painted no first frame within 120 s"
within 20 test -n "$(main_window)" || fail "the tool's window is not on the display"
wid=$(main_window)
read -r button_x button_y <<<"$(tag export-button)"
[ -n "$button_y" ] || fail "the tool told no place of its 导出配置文件 button"
sleep 1 # the address editor loads a moment after the first row
shoot first-page
[ "$(convert "$shots/first-page.png" -format '%k' info:)" -gt 100 ] || fail "the first page looks empty"

# Keys go to the window under the pointer: it rests on the tool from here on.
xdotool mousemove --window "$wid" "$button_x" "$button_y" click 1
within 10 has_tag click || fail "the click on 导出配置文件 did not reach the button"
within 30 has_tag preview-paint || fail "no preview after 导出配置文件"
sleep 0.5
shoot preview

say "header export: saving easy_reg.h"
# The preview holds the focus on the code; Tab goes to back, then to 导出头文件.
key Tab Tab space
within 15 has_dialog || fail "导出头文件 opened no save dialog"
key ctrl+a
xdotool type --delay 20 'O:\easy_reg.h'
key Return
within 20 test -s "$out/easy_reg.h" || fail "the save dialog wrote no easy_reg.h"
within 10 no_dialog || fail "the save dialog stayed open"

say "project export: unpacking into a folder"
mkdir -p "$out/my project"
# From 导出头文件: copy, code, back; Space on back returns to the page, on 导出配置文件; Tab to 导出工程代码.
key Tab Tab Tab space
sleep 0.5
key Tab space
within 30 has_dialog || fail "导出工程代码 opened no folder dialog"
key ctrl+a
xdotool type --delay 20 'O:\my project'
key Return
within 60 test -s "$out/my project/Driver/easy_reg.h" || fail "the project export unpacked no Driver/easy_reg.h"
within 30 test ! -e "$out/my project/temp.zip" || fail "the project export left temp.zip"
within 10 no_dialog || fail "the folder dialog stayed open"
sleep 0.5
shoot project-exported

key alt+F4
tool_ended() { ! kill -0 "$tool_pid" 2>/dev/null; }
within 30 tool_ended || fail "the tool did not end after Alt+F4"
wait "$tool_pid" 2>/dev/null || true
tool_pid=""
kill "$service_pid" 2>/dev/null || true
wait "$service_pid" 2>/dev/null || true
service_pid=""
settle
snapshot ran

say "comparing with the Linux zr540"
"$zr540" new --preset 1 -o "$work/linux/preset1.zr540" >/dev/null
"$zr540" header "$work/linux/preset1.zr540" -o "$work/linux/easy_reg.h"
"$zr540" project "$work/linux/preset1.zr540" -o "$work/linux/project" >/dev/null
cmp "$work/linux/easy_reg.h" "$out/easy_reg.h" ||
  fail "the saved easy_reg.h differs from Linux zr540's: $(diff -u "$work/linux/easy_reg.h" "$out/easy_reg.h" | head -n 20)"
diff -r "$work/linux/project" "$out/my project" >"$work/project.diff" ||
  fail "the unpacked project differs from Linux zr540's: $(head -n 20 "$work/project.diff")"
say "easy_reg.h and the project ($(find "$out/my project" -type f | wc -l) files) are byte-identical"

say "uninstalling"
wine_run 300 "$install_dir/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed (exit $?)"
settle # the uninstaller runs on from a copy of itself
snapshot uninstalled
# What stays must have come while the tool ran (its own profile and Wine's), never from the
# installation; files may stay only in the tool's profile folders. The uninstaller runs as a
# copy of itself in %TEMP%, as every NSIS uninstaller does, and asks Windows to delete that
# copy at the next start (a request only an administrator's goes through, as under Wine): the
# copy and that request are the uninstaller's own, not the installation's.
nsis_copy() {
  grep -v -e '^file \./users/[^/]*/Temp/~nsu[^/]*\.tmp$' -e '^file \./users/[^/]*/Temp/~nsu[^/]*\.tmp/Un\.exe$' \
    -e '^value system:System\\\\CurrentControlSet\\\\Control\\\\Session Manager "PendingFileRenameOperations"$' || true
}
added installed ran >"$work/from-the-run"
added before-install uninstalled | nsis_copy | LC_ALL=C comm -23 - "$work/from-the-run" >"$work/left"
added before-install uninstalled | nsis_copy | grep '^file ' | grep -v -e '/AppData/Local/com\.zr540\.codegen' \
  -e '/AppData/Roaming/com\.zr540\.codegen' >>"$work/left" || true
if [ -s "$work/left" ]; then
  fail "the uninstaller left behind:
$(LC_ALL=C sort -u "$work/left" | head -n 40)"
fi
[ ! -e "$install_dir" ] || fail "$install_dir is still there"
say "the uninstaller left no file and no registry key of the installation"
