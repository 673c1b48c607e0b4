#!/usr/bin/env bash
# Installs the Debian packages the project needs, and nothing when they are all present.
#   scripts/install-deps.sh run    what building and running the tool needs (make run)
#   scripts/install-deps.sh test   that and what the tests, the Windows build, the package,
#                                  the fuzz targets and the benchmarks need (make test, CI)
# It needs no make, so on a minimal Debian it is the first step: it installs make too.
set -euo pipefail

set_name=${1:-test}
run_packages=(
  make cmake g++ pkg-config ccache
  qt6-base-dev libgl-dev libfontconfig-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libzip-dev libisal-dev libzstd-dev libbz2-dev liblzma-dev zlib1g-dev
  nlohmann-json3-dev libcpp-httplib-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev
  fonts-noto-cjk fonts-dejavu-core
)
test_packages=(
  xvfb xauth xdotool imagemagick python3-pyatspi dbus-x11
  7zip zip unzip zstd xz-utils bzip2 gzip libarchive-tools hyperfine wrk
  dpkg-dev lintian curl desktop-file-utils appstream systemd debootstrap systemd-container
  g++-mingw-w64-x86-64-posix wine64 googletest nsis nasm ninja-build
  clang-16 libc++-16-dev libc++abi-16-dev libclang-rt-16-dev
  gcc-arm-none-eabi qemu-system-arm
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The Windows build compiles the Debian sources of the versions installed here
# (scripts/build-windows-deps.sh); the archive keeps only its newest, so these follow it.
if [ "$set_name" = test ]; then
  from_source=(zlib1g-dev libbz2-dev liblzma-dev libzstd-dev libisal-dev libzip-dev libfmt-dev libcli11-dev
    nlohmann-json3-dev libcpp-httplib-dev googletest qt6-base-dev)
  while read -r p installed candidate; do
    [ "$installed" = "(none)" ] || [ "$installed" = "$candidate" ] || missing+=("$p")
  done < <(LC_ALL=C apt-cache policy "${from_source[@]}" 2>/dev/null |
    awk '/^[^ ]/ {p=$1; sub(":$","",p)} /Installed:/ {i=$2} /Candidate:/ {print p, i, $2}')
fi
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "scripts/install-deps.sh: installing needs root and there is no sudo; as root run: apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo "${as_root[@]}")
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
