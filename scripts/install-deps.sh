#!/usr/bin/env bash
# Installs the Debian packages the project needs, and nothing when they are all present.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ccache
  qt6-base-dev libgl-dev libfontconfig-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libzip-dev libisal-dev libzstd-dev libbz2-dev liblzma-dev zlib1g-dev
  nlohmann-json3-dev libcpp-httplib-dev libfmt-dev libcli11-dev libgtest-dev libgmock-dev
  xvfb xauth xdotool imagemagick fonts-noto-cjk fonts-dejavu-core
  7zip zip unzip zstd xz-utils bzip2 gzip libarchive-tools hyperfine wrk
  dpkg-dev lintian curl desktop-file-utils appstream systemd
  g++-mingw-w64-x86-64-posix wine64 googletest nsis nasm ninja-build
  clang-16 libc++-16-dev libc++abi-16-dev libclang-rt-16-dev
  gcc-arm-none-eabi qemu-system-arm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The Windows build compiles the Debian sources of the versions installed here
# (scripts/build-windows-deps.sh); the archive keeps only its newest, so these follow it.
from_source=(zlib1g-dev libbz2-dev liblzma-dev libzstd-dev libisal-dev libzip-dev libfmt-dev libcli11-dev
  nlohmann-json3-dev libcpp-httplib-dev googletest qt6-base-dev)
while read -r p installed candidate; do
  [ "$installed" = "(none)" ] || [ "$installed" = "$candidate" ] || missing+=("$p")
done < <(LC_ALL=C apt-cache policy "${from_source[@]}" 2>/dev/null |
  awk '/^[^ ]/ {p=$1; sub(":$","",p)} /Installed:/ {i=$2} /Candidate:/ {print p, i, $2}')
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
