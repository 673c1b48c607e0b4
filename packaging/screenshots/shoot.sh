#!/usr/bin/env bash
# Takes the AppStream screenshots in this folder anew from a build: the editor page with a
# configuration file open (page.png), its Registers tab (registers.png) and the preview of the
# exported register header (preview.png), each of the tool's window at its first size in a
# private Xvfb, the header from the build's own service at the tool's address.
#   packaging/screenshots/shoot.sh [BUILD]      (default: build)
# Needs xvfb, xauth, xdotool and imagemagick (scripts/install-deps.sh test) and the CJK font.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = --inner ]; then
  tool=$2 config=$3
  "$tool" "$config" & pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  wid=""
  for _ in $(seq 500); do
    wid=$(xdotool search --onlyvisible --name 'ZR540' 2>/dev/null | head -n 1) && [ -n "$wid" ] && break
    sleep 0.02
  done
  [ -n "$wid" ] || { echo "shoot.sh: no window appeared" >&2; exit 1; }
  sleep 1.5
  shot() { import -window "$wid" "$here/$1" && echo "shoot.sh: $here/$1"; }
  # Where the tab and the export button stand in the window at its first size.
  click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; sleep 1; }
  shot page.png
  click 275 248 # the Registers tab
  shot registers.png
  click 95 248 # back to the basic settings
  click 1115 494 # export the register header
  sleep 1.5
  shot preview.png
  exit 0
fi
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
service_pid=""
trap '[ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build/cli/zr540" new --preset 3 -o "$work/radio.zr540"
if ! (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null; then
  "$build/genservice/zr540-gen-service" --address 127.0.0.1 --port 8081 2>/dev/null &
  service_pid=$!
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/8081) 2>/dev/null && break; sleep 0.05; done
fi
xvfb-run -a -s '-screen 0 1920x1080x24' "$0" --inner "$build/src/zr540-codegen" "$work/radio.zr540"
