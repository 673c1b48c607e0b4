#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the tool links, from Debian's own source
# packages of exactly the versions the Linux build uses (Debian's patches applied), with
# Debian's MinGW-w64 (POSIX threads). Prints the prefix that holds them.
#
#   scripts/build-windows-deps.sh           builds what is missing, then prints the prefix
#   scripts/build-windows-deps.sh --key     prints only the cache key
#
# The prefix is cached under the user's cache folder, keyed by a hash of this script, the
# package versions and the compiler, so only the first run pays; a changed recipe rebuilds.
# Qt is shared (one C++ runtime for the whole process: libstdc++-6.dll beside Qt's DLLs);
# every other library is static and goes into the programs.
set -euo pipefail

triplet=x86_64-w64-mingw32
cc=$triplet-gcc-posix
cxx=$triplet-g++-posix
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}

# Source package and the binary package whose installed version it must match.
sources=(
  "zlib zlib1g-dev"
  "bzip2 libbz2-dev"
  "xz-utils liblzma-dev"
  "libzstd libzstd-dev"
  "libisal libisal-dev"
  "libzip libzip-dev"
  "fmtlib libfmt-dev"
  "cli11 libcli11-dev"
  "nlohmann-json3 nlohmann-json3-dev"
  "cpp-httplib libcpp-httplib-dev"
  "googletest googletest"
  "qt6-base qt6-base-dev"
)

versions=""
for line in "${sources[@]}"; do
  read -r src bin <<<"$line"
  version=$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null) ||
    { echo "build-windows-deps: $bin is not installed (make deps)" >&2; exit 1; }
  versions+="$src=$version "
done

key=$( { cat "$0"; echo "$versions"; $cxx --version | head -1; } | sha256sum | cut -c1-16)
if [ "${1:-}" = --key ]; then echo "$key"; exit 0; fi

cache=${XDG_CACHE_HOME:-$HOME/.cache}/zr540/windows-deps
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi
# One build at a time: a second caller waits for the first and then takes its prefix.
mkdir -p "$cache"
exec 9>"$cache/$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log=$work/build.log
echo "build-windows-deps: building into $prefix (log: $log)" >&2
exec 3>&2 4>&1 >>"$log" 2>&1
trap 'echo "build-windows-deps: failed; the last lines of $log:" >&3; tail -n 30 "$log" >&3' ERR

# apt-get source through a private state folder: the system's own sources stay untouched.
apt_state=$work/apt
mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_state/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_opts=(-o "Dir::State=$apt_state" -o Dir::State::status=/var/lib/dpkg/status
  -o "Dir::Etc::SourceList=$apt_state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::Cache=$apt_state/cache" -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -q
cd "$work/src"
for pair in $versions; do
  apt-get "${apt_opts[@]}" source -q --download-only "$pair"
done
for dsc in *.dsc; do
  name=${dsc%%_*}
  dpkg-source --no-check -x "$dsc" "$name" >/dev/null
done

cmake_cross=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake"
  -DZR_WINDOWS_DEPS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_PREFIX_PATH="$prefix")
cmake_install() { # source folder, then options
  local source=$1; shift
  cmake -S "$source" -B "$work/build/$(basename "$source")" "${cmake_cross[@]}" "$@"
  cmake --build "$work/build/$(basename "$source")" -j "$jobs"
  cmake --install "$work/build/$(basename "$source")"
}
pc() { # name, then the lines after the prefix
  mkdir -p "$prefix/lib/pkgconfig"
  { echo "prefix=$prefix"; printf '%s\n' "$@"; } >"$prefix/lib/pkgconfig/$1.pc.tmp"
  sed '2d' "$prefix/lib/pkgconfig/$1.pc.tmp" >"$prefix/lib/pkgconfig/$1.pc"
  rm "$prefix/lib/pkgconfig/$1.pc.tmp"
}

step() { echo "build-windows-deps: $1" >&3; }

step zlib
(cd zlib && make distclean >/dev/null 2>&1 || true
 CHOST=$triplet CC=$cc AR=$triplet-ar RANLIB=$triplet-ranlib ./configure --static --prefix="$prefix"
 make -j "$jobs" libz.a && make install)

step bzip2
(cd bzip2 && for f in blocksort huffman crctable randtable compress decompress bzlib; do
   $cc -O2 -D_FILE_OFFSET_BITS=64 -c $f.c -o $f.o; done
 $triplet-ar rcs libbz2.a ./*.o && install -D -m644 libbz2.a "$prefix/lib/libbz2.a" &&
 install -D -m644 bzlib.h "$prefix/include/bzlib.h")
pc bzip2 "" "Name: bzip2" "Description: bzip2" "Version: 1.0.8" \
  "Libs: -L\${prefix}/lib -lbz2" "Cflags: -I\${prefix}/include"

step xz
(cd xz-utils && ./configure --host=$triplet CC=$cc --prefix="$prefix" --disable-shared --enable-static \
   --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
   --disable-scripts --disable-doc --disable-nls && make -j "$jobs" -C src/liblzma && make -C src/liblzma install)
# A static liblzma must be told so, or its headers ask for the DLL's imports.
sed -i 's|^Cflags:.*|& -DLZMA_API_STATIC|' "$prefix/lib/pkgconfig/liblzma.pc"

step zstd
cmake_install libzstd/build/cmake -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF

step isa-l
(cd libisal && make -f Makefile.unx -j "$jobs" arch=mingw AS=nasm CC=$cc AR=$triplet-ar lib &&
 install -D -m644 bin/isa-l.a "$prefix/lib/libisal.a" && mkdir -p "$prefix/include/isa-l" &&
 install -m644 include/*.h "$prefix/include/isa-l/")
pc libisal "" "Name: libisal" "Description: ISA-L" "Version: 2.30.0" \
  "Libs: -L\${prefix}/lib -lisal" "Cflags: -I\${prefix}/include"

step libzip
cmake_install libzip -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF \
  -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  -DBZIP2_LIBRARIES="$prefix/lib/libbz2.a" -DBZIP2_INCLUDE_DIR="$prefix/include" \
  -DLIBLZMA_LIBRARY="$prefix/lib/liblzma.a" -DLIBLZMA_INCLUDE_DIR="$prefix/include" \
  -DCMAKE_C_FLAGS=-DLZMA_API_STATIC
# pkg-config without --static gives only Libs: a static libzip's own needs go there.
sed -i 's|^Libs:.*|Libs: -L${libdir} -lzip -lbz2 -llzma -lbcrypt -lz -ladvapi32|' "$prefix/lib/pkgconfig/libzip.pc"
sed -i 's|^Cflags:.*|& -DZIP_STATIC|' "$prefix/lib/pkgconfig/libzip.pc"

step fmt
cmake_install fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
step cli11
cmake_install cli11 -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF
step nlohmann-json
cmake_install nlohmann-json3 -DJSON_BuildTests=OFF
step googletest
cmake_install googletest -Dgtest_disable_pthreads=OFF

step cpp-httplib
# Debian's Linux package splits the library into a shared object; here it stays header-only.
install -D -m644 cpp-httplib/httplib.h "$prefix/include/httplib.h"
pc cpp-httplib "" "Name: cpp-httplib" "Description: cpp-httplib" \
  "Version: $(sed -n 's/.*CPPHTTPLIB_VERSION "\(.*\)".*/\1/p' cpp-httplib/httplib.h)" \
  "Libs: -lws2_32 -lcrypt32" "Cflags: -I\${prefix}/include"

step "qtbase (the long one)"
# Debian's tree lacks src/3rdparty/wintab, hence no tablet events. The third-party code Qt
# bundles (freetype, harfbuzz, libpng, pcre2, zlib) is built in, so the DLLs need nothing else.
cmake_install qt6-base -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
  -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_tabletevent=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=ON \
  -DFEATURE_zstd=OFF -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_harfbuzz=ON \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF \
  -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_fontconfig=OFF -DFEATURE_vulkan=OFF \
  -DINPUT_opengl=no -DFEATURE_style_windowsvista=ON -DFEATURE_accessibility=ON

# Qt's own texts are the same files on every platform: Debian's, where the Qt DLLs look.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"

touch "$prefix/.complete"
rm -rf "$work/src" "$work/build"
step "done in ${SECONDS} s"
echo "$prefix" >&4
