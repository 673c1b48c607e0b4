#!/usr/bin/env bash
# Tries the .deb as a user gets it: lintian finds no error, and the programs run from the
# unpacked package (the command line, the service, and the menu's launcher with the tool).
set -euo pipefail
package_dir=${1:?usage: run.sh PACKAGE_DIR}
data="$(cd "$(dirname "$0")/../data" && pwd)"
debs=("$package_dir"/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "expected one .deb in $package_dir, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}

root=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian reports errors"
  pass "lintian: no errors"
fi

dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
for p in zr540-codegen zr540-gen-service; do [ -x "$bin/$p" ] || fail "$p missing"; done

if [ -x "$bin/zr540" ]; then
  version=$("$bin/zr540" --version)
  [[ "$version" == *"$(dpkg-deb -f "$deb" Version)"* ]] || fail "zr540 --version says '$version'"
  pass "zr540 --version: $version"
  "$bin/zr540" new --preset 1 -o "$root/preset1.zr540"
  "$bin/zr540" header "$root/preset1.zr540" > "$root/easy_reg.h"
  grep -q '#define' "$root/easy_reg.h" || fail "zr540 header wrote no register defines"
  pass "zr540 header of preset 1"
fi

# The service on a port of the system's choosing answers one request.
"$bin/zr540-gen-service" --port 0 2> "$root/service.log" &
pids+=($!)
port=""
for _ in $(seq 100); do
  port=$(sed -n 's|.*listening on http://[^:]*:\([0-9]*\)/.*|\1|p' "$root/service.log")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || fail "zr540-gen-service did not say where it listens"
status=$(curl -s -o "$root/answer.h" -w '%{http_code}' -H 'Content-Type: application/json' \
  --data-binary "@$data/first-export.json" "http://127.0.0.1:$port/zr540/queryHeaderFile")
[ "$status" = 200 ] && grep -q '#define' "$root/answer.h" || fail "service answered $status"
pass "zr540-gen-service --port 0 answered a header request"
kill "${pids[-1]}"; wait "${pids[-1]}" 2>/dev/null || true

# The menu's launcher: starts the service at the tool's address, runs the tool, stops both.
launcher="$root/usr/libexec/zr540-codegen/zr540-codegen-launcher"
[ -x "$launcher" ] || fail "launcher missing"
service_port=8081
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$service_port") 2>/dev/null; }
if answers; then
  echo "skip: something already answers on port $service_port; the launcher test needs it free"
  exit 0
fi
QT_QPA_PLATFORM=offscreen "$launcher" &
launcher_pid=$!
pids+=("$launcher_pid")
children() { pgrep -P "$launcher_pid" -f "$1" || true; }
for _ in $(seq 200); do
  answers && [ -n "$(children "bin/zr540-codegen$")" ] && break
  sleep 0.05
done
answers || fail "the launcher started no service"
tool_pid=$(children "bin/zr540-codegen$")
service_pid=$(children "bin/zr540-gen-service ")
[ -n "$tool_pid" ] && [ -n "$service_pid" ] || fail "the launcher did not start both the tool and the service"
sleep 0.5
kill -0 "$tool_pid" 2>/dev/null || fail "the tool ended on its own"
pass "launcher started the service and the tool"
kill -TERM "$launcher_pid"
wait "$launcher_pid" 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$tool_pid" 2>/dev/null || kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$tool_pid" 2>/dev/null && fail "the tool still runs after the launcher stopped"
kill -0 "$service_pid" 2>/dev/null && fail "the service still runs after the launcher stopped"
answers && fail "something still answers on port $service_port"
pass "launcher stopped the tool and the service"

# A service that already runs is used and left alone.
"$bin/zr540-gen-service" --port "$service_port" 2>/dev/null &
own_service=$!
pids+=("$own_service")
for _ in $(seq 100); do answers && break; sleep 0.05; done
QT_QPA_PLATFORM=offscreen "$launcher" &
launcher_pid=$!
pids+=("$launcher_pid")
for _ in $(seq 200); do [ -n "$(children "bin/zr540-codegen$")" ] && break; sleep 0.05; done
[ -z "$(children "bin/zr540-gen-service ")" ] || fail "the launcher started a second service"
kill -TERM "$launcher_pid"; wait "$launcher_pid" 2>/dev/null || true
kill -0 "$own_service" 2>/dev/null || fail "the launcher stopped a service it did not start"
pass "launcher left a running service alone"
