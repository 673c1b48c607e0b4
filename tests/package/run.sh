#!/usr/bin/env bash
# Tries the .deb as a user gets it: lintian finds no error, the desktop entry, the AppStream
# metadata and the system unit pass their validators, and the programs run from the unpacked
# package (the command line, the service, and the menu's launcher with the tool, alone, with a
# file, and two at a time).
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
  [ -f "$root/life/service.pid" ] && kill "$(cat "$root/life/service.pid")" 2>/dev/null
  if [ -n "${container:-}" ]; then
    kill -TERM "$container" 2>/dev/null
    for _ in $(seq 100); do kill -0 "$container" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$container" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
pass() { echo "ok: $*"; }
within() { # SECONDS COMMAND...: whether COMMAND succeeds within SECONDS
  local tries=$(($1 * 20)); shift
  for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.05; done
  return 1
}

if command -v lintian >/dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" || fail "lintian reports errors"
  pass "lintian: no errors"
fi

dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin"
for p in zr540-codegen zr540-gen-service; do [ -x "$bin/$p" ] || fail "$p missing"; done

need() { command -v "$1" >/dev/null || fail "$1 is missing: scripts/install-deps.sh installs it"; }

need desktop-file-validate
desktop-file-validate "$root/usr/share/applications/zr540-codegen.desktop" || fail "desktop-file-validate refuses the entry"
grep -qx 'Exec=/usr/libexec/zr540-codegen/zr540-codegen-launcher %f' "$root/usr/share/applications/zr540-codegen.desktop" \
  || fail "the desktop entry does not hand the launcher the file"
pass "desktop-file-validate: the desktop entry"

# Offline: AppStream wants the screenshots at web addresses, which the validator would fetch.
need appstreamcli
metainfo="$root/usr/share/metainfo/com.zr540.codegen.metainfo.xml"
appstreamcli validate --pedantic --strict --no-net "$metainfo" || fail "appstreamcli refuses the metadata"
appstreamcli validate-tree --pedantic --no-net "$root" || fail "appstreamcli refuses the installed tree"
grep -q "<release version=\"$(dpkg-deb -f "$deb" Version)\"" "$metainfo" || fail "the metadata names another release"
screenshots="$(cd "$(dirname "$0")/../../packaging/screenshots" && pwd)"
for shot in $(grep -o 'screenshots/[^<]*\.png' "$metainfo"); do
  [ -f "$screenshots/${shot#screenshots/}" ] || fail "the metadata names $shot, which packaging/screenshots/ lacks"
done
pass "appstreamcli validate: the metadata and its desktop entry; its screenshots are in the tree"

# The unit as installed, its program taken from the unpacked package instead of /usr/bin.
need systemd-analyze
unit="$root/zr540-gen-service.service"
sed "s|/usr/bin/zr540-gen-service|$bin/zr540-gen-service|" "$root/lib/systemd/system/zr540-gen-service.service" > "$unit"
MANPATH="$root/usr/share/man" systemd-analyze verify "$unit" || fail "systemd-analyze verify refuses the unit"
exposure=$(systemd-analyze security --offline=true --threshold=49 "$unit" | tail -n 1) \
  || fail "the unit's exposure is above OK: $exposure"
pass "systemd-analyze verify: the unit; ${exposure#→ }"
[ -f "$root/etc/default/zr540-gen-service" ] && dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles \
  | grep -qx /etc/default/zr540-gen-service || fail "the service's settings are not a conffile"
# Where man-db is not installed the unit still verifies: it names its manual by file.
PATH=/nonexistent /usr/bin/systemd-analyze verify "$unit" 2>&1 | grep . && fail "systemd-analyze verify refuses the unit without man"
pass "systemd-analyze verify: the unit, without man"

# A usage error is not restarted and other failures are, after a pause: the unit's settings
# against what the service really exits with, for a bad option and for an address it cannot take.
status=0; "$bin/zr540-gen-service" --no-such-option 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "a usage error exits with $status, not 2"
status=0; "$bin/zr540-gen-service" --address 192.0.2.1 --port 8081 2>/dev/null || status=$?
[ "$status" = 1 ] || fail "an address the service cannot take exits with $status, not 1"
unit_setting() { sed -n "s/^$1=//p" "$unit"; }
[ "$(unit_setting Restart)" = on-failure ] && [[ " $(unit_setting RestartPreventExitStatus) " == *" 2 "* ]] \
  && [[ ! " $(unit_setting RestartPreventExitStatus) " == *" 1 "* ]] || fail "the unit restarts a usage error or no failure"
restart_sec=$(unit_setting RestartSec)
[[ "${restart_sec%s}" =~ ^[0-9]+$ ]] && [ "${restart_sec%s}" -ge 1 ] || fail "the unit restarts without a pause: RestartSec=$restart_sec"
pass "the unit restarts a failure after ${restart_sec}, not a usage error"

# The package depends on a CJK font, for the Chinese interface, and is built hardened.
[[ "$(dpkg-deb -f "$deb" Depends)" == *"fonts-noto-cjk | fonts-wqy-microhei"* ]] || fail "no CJK font in Depends: $(dpkg-deb -f "$deb" Depends)"
if command -v lintian >/dev/null; then
  hardening=$(lintian --display-info --tags hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-relro,hardening-no-pie "$deb" 2>/dev/null) || true
  [ -z "$hardening" ] || fail "the programs are not built hardened (make package builds them so): $hardening"
  pass "Depends names a CJK font; lintian finds no hardening missing"
fi
for icon in 128x128/apps/zr540-codegen.png 128x128/mimetypes/application-x-zr540-config.png \
            scalable/mimetypes/application-x-zr540-config.svg; do
  [ -f "$root/usr/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
done
grep -q '<icon name="application-x-zr540-config"/>' "$root/usr/share/mime/packages/zr540-codegen.xml" \
  || fail "the file type names another icon"

# Set-up on a bare machine: a user who is not root and has no sudo is told in one line what to
# run as root, naming the packages missing; here every package is taken for missing.
bare=$(mktemp -d "$root/bare.XXXXXX")
chmod 755 "$root" "$bare"
printf '#!/bin/sh\nexit 1\n' > "$bare/dpkg-query"
for tool in bash env id grep awk apt-cache; do ln -s "$(command -v "$tool")" "$bare/$tool"; done
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
deps_script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
status=0
"${as_user[@]}" env PATH="$bare" "$bare/bash" "$deps_script" run > "$bare/out" 2> "$bare/err" || status=$?
[ "$status" = 1 ] && [ ! -s "$bare/out" ] && [ "$(wc -l < "$bare/err")" = 1 ] \
  && grep -q "no sudo; as root run: apt-get update && apt-get install --no-install-recommends make cmake " "$bare/err" \
  && ! grep -q "wine64" "$bare/err" || fail "install-deps.sh without sudo said ($status): $(cat "$bare/out" "$bare/err")"
pass "install-deps.sh without root or sudo says in one line what to run as root, for make run's packages only"

# The life cycle, as dpkg runs the maintainer scripts, in a root of their own taken for one
# booted with systemd: deb-systemd-helper is Debian's (it works in $DPKG_ROOT), systemctl and
# deb-systemd-invoke are stand-ins that record each call and run the root's service as systemd
# would, where the administrator enabled and started it.
life="$root/life"
mkdir -p "$life/root/run/systemd/system" "$life/root/etc/systemd/system/multi-user.target.wants" "$life/bin"
dpkg-deb -x "$deb" "$life/root"
for script in postinst prerm postrm; do
  dpkg-deb --ctrl-tarfile "$deb" | tar -xO "./$script" | sed "s|/run/systemd/system|$life/root&|g" > "$life/$script" \
    || fail "no $script in the package"
  chmod +x "$life/$script"
done
cat > "$life/bin/systemctl" <<'STUB'
#!/bin/sh
echo "systemctl $*" >> "$LIFE/calls"
STUB
cat > "$life/bin/deb-systemd-invoke" <<'STUB'
#!/bin/bash
echo "deb-systemd-invoke $*" >> "$LIFE/calls"
running() { [ -f "$LIFE/service.pid" ] && kill -0 "$(cat "$LIFE/service.pid")" 2>/dev/null; }
start() { setsid "$LIFE/root/usr/bin/zr540-gen-service" --port 0 </dev/null >/dev/null 2>&1 & echo $! > "$LIFE/service.pid"; }
stop() {
  running || return 0
  kill "$(cat "$LIFE/service.pid")"
  for _ in $(seq 100); do running || break; sleep 0.05; done
  rm -f "$LIFE/service.pid"
}
case $1 in
  start) running || start ;;
  stop) stop ;;
  restart) stop; start ;;
  try-restart) if running; then stop; start; fi ;;
esac
STUB
chmod +x "$life/bin/"*
export LIFE="$life"
maintainer() { # SCRIPT ARGS...: as dpkg runs it
  DPKG_ROOT="$life/root" PATH="$life/bin:$PATH" DPKG_MAINTSCRIPT_PACKAGE=zr540-codegen DPKG_MAINTSCRIPT_NAME=$1 \
    "$life/$@" || fail "$* failed"
}
service_running() { [ -f "$life/service.pid" ] && kill -0 "$(cat "$life/service.pid")" 2>/dev/null; }
unit_links() { find "$life/root/etc/systemd" -name zr540-gen-service.service; }
: > "$life/calls"
maintainer postinst configure ""
grep -q "deb-systemd-invoke" "$life/calls" && fail "the first install starts the service: $(cat "$life/calls")"
[ -z "$(unit_links)" ] || fail "the first install enables the service: $(unit_links)"
pass "the first install leaves the unit disabled and stopped"

# The administrator enables and starts it, then an upgrade or a reinstall unpacks a new program.
ln -s /lib/systemd/system/zr540-gen-service.service "$life/root/etc/systemd/system/multi-user.target.wants/"
"$life/bin/deb-systemd-invoke" start zr540-gen-service.service
service_running || fail "the stand-in did not start the service"
old_pid=$(cat "$life/service.pid")
: > "$life/calls"
maintainer prerm upgrade 1.0.2
program="$life/root/usr/bin/zr540-gen-service"
cp -p "$program" "$program.dpkg-new" && mv "$program.dpkg-new" "$program"
[[ "$(readlink "/proc/$old_pid/exe")" == *" (deleted)" ]] || fail "the running service does not run the replaced program"
maintainer postrm upgrade 1.0.2
maintainer postinst configure "$(dpkg-deb -f "$deb" Version)"
service_running || fail "the upgrade left the service stopped"
new_pid=$(cat "$life/service.pid")
[ "$new_pid" != "$old_pid" ] && ! kill -0 "$old_pid" 2>/dev/null || fail "the upgrade did not restart the service"
[ "$(readlink "/proc/$new_pid/exe")" = "$program" ] || fail "the service runs $(readlink "/proc/$new_pid/exe") after the upgrade"
[ "$(grep -n . "$life/calls" | grep -m1 'daemon-reload' | cut -d: -f1)" -lt "$(grep -n 'try-restart' "$life/calls" | cut -d: -f1)" ] \
  || fail "the upgrade restarts before the daemon reloads its units: $(cat "$life/calls")"
[ -n "$(unit_links)" ] || fail "the upgrade lost the administrator's enablement"
pass "an upgrade over a running, enabled service restarts it on the new program and keeps it enabled"

# Removed, it stops; purged, no link of the unit is left.
maintainer prerm remove
service_running && fail "the remove left the service running"
rm -rf "$life/root/usr" "$life/root/lib"
maintainer postrm remove
maintainer postrm purge
[ -z "$(unit_links)" ] || fail "the purge left links of the unit: $(unit_links)"
[ -z "$(find "$life/root/etc/systemd" -xtype l)" ] || fail "the purge left dangling links: $(find "$life/root/etc/systemd" -xtype l)"
pass "a remove stops the service, a purge leaves no link of it"

# The same under a booted systemd, in a container of its own network, where this machine can
# start one (root, systemd-nspawn and debootstrap): the package installed with dpkg, the unit
# enabled and started by the administrator, upgraded, failing and purged. The container's root
# is a minimal Debian of this release with systemd and the libraries the service links, made
# once and kept in ZR_CONTAINER_CACHE; each run boots a throwaway copy of it.
booted_life() {
  local cache=${ZR_CONTAINER_CACHE:-/var/cache/zr540-codegen-tests} suite libs key base debs leader v1 v2 pid1 pid2
  local unit what setting status restarts
  if [ "$(id -u)" != 0 ] || ! command -v systemd-nspawn >/dev/null || ! command -v debootstrap >/dev/null; then
    echo "skip: no booted systemd here (it needs root, systemd-nspawn and debootstrap); the stand-ins above stand for it"
    return
  fi
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  libs=$(for lib in $(ldd "$bin/zr540-gen-service" | awk '/=> \// {print $3}'); do
           dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")"; done | cut -d: -f1 | sort -u | paste -sd,)
  key=$(echo "$suite systemd,systemd-sysv,dbus,$libs" | md5sum | cut -c1-12)
  base="$cache/$suite-$key"
  if [ ! -d "$base" ]; then
    mkdir -p "$cache"
    rm -rf "$base.new"
    if ! debootstrap --variant=minbase --include="systemd,systemd-sysv,dbus,$libs" "$suite" "$base.new" > "$root/debootstrap.log" 2>&1; then
      echo "skip: debootstrap could not make the container's root: $(tail -n 1 "$root/debootstrap.log")"
      return
    fi
    mv "$base.new" "$base"
  fi
  debs="$root/debs"
  mkdir -p "$debs/next"
  v1=$(dpkg-deb -f "$deb" Version)
  v2="$v1+next"
  cp "$deb" "$debs/first.deb"
  dpkg-deb -R "$deb" "$debs/next/tree"
  sed -i "s/^Version: .*/Version: $v2/" "$debs/next/tree/DEBIAN/control"
  dpkg-deb -b --root-owner-group "$debs/next/tree" "$debs/next.deb" > /dev/null
  systemd-nspawn -q -D "$base" --ephemeral --private-network --register=no --keep-unit --boot \
    --bind-ro="$debs:/debs" < /dev/null > "$root/container.log" 2>&1 &
  container=$!
  leader=""
  for _ in $(seq 200); do
    leader=$(pgrep -P "$container" -x systemd || true)
    [ -n "$leader" ] && break
    kill -0 "$container" 2>/dev/null || break
    sleep 0.1
  done
  in_container() { nsenter -t "$leader" -m -u -i -n -p -- "$@"; }
  # Degraded is booted too: a unit of the minimal system that failed is none of the package's.
  local state=""
  [ -n "$leader" ] && state=$(timeout 60 nsenter -t "$leader" -m -u -i -n -p -- systemctl is-system-running --wait 2>&1)
  if [ "$state" != running ] && [ "$state" != degraded ]; then
    echo "skip: the container did not boot (${state:-no systemd}): $(tail -n 3 "$root/container.log")"
    kill "$container" 2>/dev/null || true
    wait "$container" 2>/dev/null || true
    container=""
    return
  fi
  unit=zr540-gen-service.service
  unit_is() { in_container systemctl show -P "$1" "$unit"; }
  answering() { in_container bash -c 'exec 3<>/dev/tcp/127.0.0.1/8081' 2>/dev/null; }
  # Only what the service links is there: the tool's own dependencies are left out.
  in_container dpkg -i --force-depends /debs/first.deb > "$root/dpkg.log" 2>&1 || fail "dpkg -i failed: $(tail "$root/dpkg.log")"
  [ "$(unit_is UnitFileState)" = disabled ] && [ "$(unit_is ActiveState)" = inactive ] \
    || fail "booted: the first install left the unit $(unit_is UnitFileState), $(unit_is ActiveState)"
  in_container systemctl enable --now --quiet "$unit"
  within 5 answering || fail "booted: the enabled service does not answer"
  pid1=$(unit_is MainPID)
  in_container dpkg -i --force-depends /debs/next.deb > "$root/dpkg.log" 2>&1 || fail "dpkg -i of the upgrade failed: $(tail "$root/dpkg.log")"
  pid2=$(unit_is MainPID)
  [ "$pid2" != 0 ] && [ "$pid2" != "$pid1" ] || fail "booted: the upgrade did not restart the service ($pid1, then $pid2)"
  [ "$(in_container readlink "/proc/$pid2/exe")" = /usr/bin/zr540-gen-service ] \
    || fail "booted: after the upgrade the service runs $(in_container readlink "/proc/$pid2/exe")"
  [ "$(unit_is UnitFileState)" = enabled ] && within 5 answering || fail "booted: the upgraded service is not enabled and answering"
  pass "booted: the first install leaves the unit disabled; an upgrade restarts the enabled service on the new program"
  # A usage error stays one: not restarted; an address it cannot take may come right: restarted.
  for case in "usage:ZR540_GEN_SERVICE_PORT=none:2:0" "failure:ZR540_GEN_SERVICE_ADDRESS=192.0.2.1:1:1"; do
    IFS=: read -r what setting status restarts <<< "$case"
    echo "$setting" | in_container tee /etc/default/zr540-gen-service > /dev/null
    in_container systemctl reset-failed "$unit" 2>/dev/null || true
    in_container systemctl restart "$unit" 2>/dev/null || true
    sleep 3.5
    [ "$(unit_is ExecMainStatus)" = "$status" ] || fail "booted: the $what exits with $(unit_is ExecMainStatus), not $status"
    [ "$(unit_is NRestarts)" -ge "$restarts" ] && { [ "$restarts" != 0 ] || [ "$(unit_is NRestarts)" = 0 ]; } \
      || fail "booted: the $what was restarted $(unit_is NRestarts) times"
  done
  pass "booted: a usage error is not restarted, another failure is after a pause"
  in_container dpkg --purge zr540-codegen > "$root/dpkg.log" 2>&1 || fail "dpkg --purge failed: $(tail "$root/dpkg.log")"
  answering && fail "booted: the service still answers after the purge"
  [ -z "$(in_container find /etc/systemd /lib/systemd/system -name "$unit")" ] \
    || fail "booted: the purge left $(in_container find /etc/systemd /lib/systemd/system -name "$unit")"
  [ -z "$(in_container find /etc/systemd -xtype l)" ] || fail "booted: the purge left dangling links"
  pass "booted: a purge stops the service and leaves no link of it"
  kill -TERM "$container"
  for _ in $(seq 100); do kill -0 "$container" 2>/dev/null || break; sleep 0.2; done
  kill -KILL "$container" 2>/dev/null || true
  wait "$container" 2>/dev/null || true
  container=""
}
container=""
booted_life

if [ -x "$bin/zr540" ]; then
  version=$("$bin/zr540" --version)
  [[ "$version" == *"$(dpkg-deb -f "$deb" Version)"* ]] || fail "zr540 --version says '$version'"
  pass "zr540 --version: $version"
  "$bin/zr540" new --preset 1 -o "$root/preset1.zr540"
  "$bin/zr540" header "$root/preset1.zr540" > "$root/easy_reg.h"
  grep -q '#define' "$root/easy_reg.h" || fail "zr540 header wrote no register defines"
  pass "zr540 header of preset 1"
fi

# A command line the tool cannot follow is said on stderr and in a message box, which waits
# for the user; the window does not come.
status=0
QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$root/refused" timeout 3 "$bin/zr540-codegen" one.zr540 two.zr540 \
  2> "$root/refused.log" || status=$?
grep -q "^zr540-codegen: one file at a time: 'two.zr540' is a second one$" "$root/refused.log" \
  || fail "a second file is not refused on stderr: $(cat "$root/refused.log")"
[ "$status" = 124 ] && ! grep -q "title" "$root/refused.log" || fail "the refused tool did not wait in its message box"
pass "zr540-codegen refuses a second file on stderr and in a message box"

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
# Every case ends in one service at the address, running exactly while some tool runs.
launcher="$root/usr/libexec/zr540-codegen/zr540-codegen-launcher"
[ -x "$launcher" ] || fail "launcher missing"
service_port=8081
# A session of the test's own: its runtime folder, and a profile with no autosave to offer.
export XDG_RUNTIME_DIR="$root/run" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
mkdir -m 700 "$XDG_RUNTIME_DIR"
answers() { (exec 3<>"/dev/tcp/127.0.0.1/$service_port") 2>/dev/null; }
if answers; then
  echo "skip: something already answers on port $service_port; the launcher test needs it free"
  exit 0
fi
# The services the package's launchers started at the tool's address, wherever they hang.
services() { pgrep -f "^$root/usr/libexec/zr540-codegen/../../bin/zr540-gen-service --address 127.0.0.1 --port $service_port\$" || true; }
one_service() { [ "$(services | wc -l)" = 1 ] && answers; }
no_service() { [ -z "$(services)" ] && ! answers; }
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
service_pid=$(services)
[ -n "$tool_pid" ] && [ -n "$service_pid" ] || fail "the launcher did not start both the tool and the service"
sleep 0.5
kill -0 "$tool_pid" 2>/dev/null || fail "the tool ended on its own"
one_service || fail "not one service beside the tool: $(services)"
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
[ -z "$(services)" ] || fail "the launcher started a second service"
kill -TERM "$launcher_pid"; wait "$launcher_pid" 2>/dev/null || true
kill -0 "$own_service" 2>/dev/null || fail "the launcher stopped a service it did not start"
pass "launcher left a running service alone"

kill "$own_service"; wait "$own_service" 2>/dev/null || true
for _ in $(seq 100); do answers || break; sleep 0.05; done

# A configuration file handed to the launcher, as the desktop entry hands it.
config="$root/配置 radio.zr540"
if [ -x "$bin/zr540" ]; then
  "$bin/zr540" new --preset 2 -o "$config"
else
  cp "$root/preset1.zr540" "$config" 2>/dev/null || fail "no configuration file to open"
fi
tool_of() { pgrep -P "$1" -f "bin/zr540-codegen( |$)" || true; }
launched=""
start_launcher() { # LOG ARGS...: sets `launched` to the launcher's pid, once its tool runs
  local log=$1; shift
  QT_QPA_PLATFORM=offscreen "$launcher" "$@" > /dev/null 2> "$log" &
  launched=$!
  pids+=("$launched")
  for _ in $(seq 200); do [ -n "$(tool_of "$launched")" ] && break; sleep 0.05; done
  [ -n "$(tool_of "$launched")" ] || fail "launcher $launched started no tool: $(cat "$log")"
  pids+=("$(tool_of "$launched")")
}
stop_launcher() { kill -TERM "$1"; wait "$1" 2>/dev/null || true; }

start_launcher "$root/first.log" "$config"; first=$launched
title="title $(basename "$config") - "
for _ in $(seq 200); do grep -q "$title" "$root/first.log" && break; sleep 0.05; done
grep -q "$title" "$root/first.log" || fail "the title does not name the file: $(cat "$root/first.log")"
pass "launcher opened $(basename "$config"): the title names it"

# Two windows share one service: closing the first leaves it to the second, closing the
# second stops it. Run once in the session's runtime folder, and once with the runtime folder
# and the /tmp fallback another user's, where the launchers meet in the user's cache instead.
two_windows() { # WHERE: the first launcher already runs as $first
  local service_pid second second_tool
  service_pid=$(services)
  pids+=($service_pid)
  one_service || fail "$1: the first launcher started not one service: $service_pid"
  start_launcher "$root/second.log"; second=$launched
  one_service || fail "$1: the second launcher started a service of its own: $(services)"
  second_tool=$(tool_of "$second")
  # What the tool starts (a browser for a link) lives on after it: it must hold no place of its own.
  if find "/proc/$second_tool/fd" \( -lname "$root/run/*" -o -lname "$XDG_CACHE_HOME/*" \) | grep -q .; then
    fail "$1: the tool holds a file of the launchers' state folder"
  fi
  stop_launcher "$first"
  sleep 0.3
  [ "$(services)" = "$service_pid" ] && answers || fail "$1: closing the first window stopped the service the second uses"
  kill -0 "$second_tool" 2>/dev/null || fail "$1: closing the first window ended the second"
  stop_launcher "$second"
  within 5 no_service || fail "$1: the service still runs after the last window ended: $(services)"
  pass "$1: a second launcher keeps the one service up when the first ends, the last one stops it"
}
two_windows "in the runtime folder"

# A window started for another generation service starts no local one: the launcher becomes
# the tool.
QT_QPA_PLATFORM=offscreen "$launcher" --service "http://127.0.0.1:9/zr540/" >/dev/null 2>"$root/elsewhere.log" &
elsewhere=$!
pids+=("$elsewhere")
is_tool() { tr '\0' ' ' < "/proc/$elsewhere/cmdline" 2>/dev/null | grep -q "bin/zr540-codegen --service"; }
within 10 is_tool || fail "the launcher did not become the tool: $(cat "$root/elsewhere.log")"
sleep 0.5
no_service || fail "a window for another service started the local one: $(services)"
kill "$elsewhere"; wait "$elsewhere" 2>/dev/null || true
pass "a window started with --service starts no local service"

other_user=$(mktemp -d "$root/other.XXXXXX")
mkdir "$other_user/zr540-codegen-$(id -u)"
if [ "$(id -u)" = 0 ]; then
  chown -R 65534:65534 "$other_user"
  chmod 1777 "$other_user" # a /tmp with someone else's folder of the name in it
  other_runtime=$(mktemp -d "$root/runtime.XXXXXX")
  chown 65534:65534 "$other_runtime"
else
  other_runtime=/ # nobody but root may make it theirs
  chmod 1777 "$other_user"
  mv "$other_user/zr540-codegen-$(id -u)" "$other_user/taken" && ln -s / "$other_user/zr540-codegen-$(id -u)"
fi
XDG_RUNTIME_DIR=$other_runtime TMPDIR=$other_user start_launcher "$root/first.log"; first=$launched
XDG_RUNTIME_DIR=$other_runtime TMPDIR=$other_user two_windows "in the cache, the other folders another user's"
[ -e "$XDG_CACHE_HOME/zr540-codegen/service-$service_port.users" ] || fail "the launchers did not meet in the user's cache"

# A launcher killed outright, alone: its tool still counts while it runs, and its end stops
# the service with no other launcher to come.
start_launcher "$root/killed.log"; first=$launched
killed_tool=$(tool_of "$first")
pids+=($(services))
kill -KILL "$first"; wait "$first" 2>/dev/null || true
sleep 0.5
one_service || fail "the service stopped while the tool of a killed launcher still runs"
kill "$killed_tool"
within 5 no_service || fail "the service a killed launcher started still runs after its tool ended: $(services)"
pass "a killed launcher's service ends with its tool"

# A killed launcher beside another: the other's end leaves the service to the killed one's
# tool; the next launcher uses that one service.
start_launcher "$root/killed.log"; first=$launched
killed_tool=$(tool_of "$first")
service_pid=$(services)
pids+=($service_pid)
start_launcher "$root/second.log"; second=$launched
kill -KILL "$first"; wait "$first" 2>/dev/null || true
stop_launcher "$second"
sleep 0.3
[ "$(services)" = "$service_pid" ] && answers || fail "the service stopped while the tool of a killed launcher still runs"
start_launcher "$root/third.log"; third=$launched
[ "$(services)" = "$service_pid" ] || fail "a launcher started a second service beside the one still running: $(services)"
kill "$killed_tool"
sleep 0.5
one_service || fail "the end of a killed launcher's tool stopped the service a third one uses"
stop_launcher "$third"
within 5 no_service || fail "the service a killed launcher started was never stopped: $(services)"
pass "after a killed launcher the last tool to end stops the service"

# A service that ends under a running tool is started again, and still stopped with the tool.
start_launcher "$root/restart.log"; first=$launched
service_pid=$(services)
kill -KILL "$service_pid"
started_again() { local now; now=$(services); [ -n "$now" ] && [ "$now" != "$service_pid" ] && one_service; }
within 5 started_again || fail "the service killed under a running tool was not started again: $(services)"
pids+=($(services))
stop_launcher "$first"
within 5 no_service || fail "the service started again still runs after its tool ended: $(services)"
pass "a service killed under a running tool is started again"

# A pid file of an earlier version naming a process that is not the launcher's own makes it
# stop none: the same program at the same port on another address, while a service someone
# else runs answers at the tool's address, or any other process while none answers there.
"$bin/zr540-gen-service" --address 127.0.0.2 --port "$service_port" 2>/dev/null &
decoy=$!
sleep 10000 &
stranger=$!
pids+=("$decoy" "$stranger")
for stale in "$decoy" "$stranger"; do
  foreign=""
  if [ "$stale" = "$decoy" ]; then
    "$bin/zr540-gen-service" --address 127.0.0.1 --port "$service_port" 2>/dev/null &
    foreign=$!
    pids+=("$foreign")
    within 5 answers || fail "the service someone else runs does not answer"
  fi
  echo "$stale" > "$XDG_RUNTIME_DIR/zr540-codegen/service-$service_port.pid"
  start_launcher "$root/stale.log"; first=$launched
  [ -n "$foreign" ] || one_service || fail "with a stale pid file the launcher started not one service: $(services)"
  stop_launcher "$first"
  sleep 0.5
  kill -0 "$decoy" 2>/dev/null && kill -0 "$stranger" 2>/dev/null || fail "a stale pid file made the launcher stop $stale"
  if [ -n "$foreign" ]; then
    kill -0 "$foreign" 2>/dev/null || fail "the launcher stopped the service someone else runs"
    kill "$foreign"; wait "$foreign" 2>/dev/null || true
  fi
  within 5 no_service || fail "with a stale pid file the service still runs: $(services)"
done
pass "a stale pid file makes the launcher stop no process it did not start"

# A service that cannot start is tried a few times, a second apart, then given up while the
# tool runs, and said so: no restart storm and no keeper left behind.
program="$bin/zr540-gen-service"
mv "$program" "$program.real"
printf '#!/bin/sh\necho started >> "%s"\nexit 1\n' "$root/starts" > "$program"
chmod +x "$program"
start_launcher "$root/broken.log"; first=$launched
kept_here() { ! flock -x -n "$XDG_RUNTIME_DIR/zr540-codegen/service-$service_port.keeper" true; }
within 15 eval '! kept_here' || fail "the keeper of a service that cannot start is still there"
starts=$(wc -l < "$root/starts")
[ "$starts" -ge 2 ] && [ "$starts" -le 5 ] || fail "a service that cannot start was started $starts times"
grep -q "not started again until the next window" "$root/broken.log" || fail "the launcher did not say it gave up: $(cat "$root/broken.log")"
kill -0 "$(tool_of "$first")" 2>/dev/null || fail "the tool ended with its service's failure"
stop_launcher "$first"
mv "$program.real" "$program"
pass "a service that cannot start is tried $starts times, then given up and said so"
