#!/usr/bin/env bash
# Writes the seed archives and raw decoder streams into OUT/unziparchive and OUT/decoders,
# made by the real packers from a little text. A packer that is missing adds no seeds.
# OUT/requestparser gets a generation request with 20,000 distinct keys it does not read
# (200 KB): read in linear time it runs in a blink, while a parser whose time grows with
# the square of the keys exceeds the runner's time-out on it. libFuzzer sizes its inputs by
# the largest seed, so this one slows the target's runs; one near the service's 1 MiB limit
# would slow them five times more.
# OUT/configfile gets a preset whose config holds 1,100 keys it does not know and a list
# nested 20 deep (14 KB): libFuzzer sizes its inputs by the largest seed, so without it no
# input could pass the reader's limits of 1000 keys in an object and 16 levels, which the
# 4 KB inputs it makes by default never reach.
# OUT/headerimport gets the committed header edited as a person might: CRLF line ends,
# lower-case hex without suffixes, and no comment block.
# Decoder seeds start with the three bytes decoders_fuzz.cpp reads: method index, flags,
# chunk size.
set -euo pipefail
out=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out/unziparchive" "$out/decoders" "$out/requestparser" "$out/configfile" "$out/headerimport"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src/inc
printf 'int main(void) { return 0; }\n/* easy_reg */\n' > src/main.c
for i in 1 2 3 4 5 6 7 8; do printf 'REG_%d = 0x%02X;\n' "$i" "$((i * 17))"; done > src/inc/reg.h
cp src/inc/reg.h data
has() { command -v "$1" >/dev/null; }

# Archives: Info-ZIP stored, deflated, streamed, ZIP64 and with a comment; 7-Zip for every method.
if has zip; then
  (cd src && zip -q -0 -r "$out/unziparchive/stored.zip" . \
    && zip -q -9 -r "$out/unziparchive/deflate.zip" . \
    && zip -q -fz -r "$out/unziparchive/zip64.zip" . \
    && zip -q -r - . > "$out/unziparchive/streamed.zip" \
    && zip -q -z "$out/unziparchive/deflate.zip" <<< "archive comment")
fi
if has 7zz; then
  for m in Deflate64 BZip2 LZMA xz; do (cd src && 7zz a -bd -tzip -mm=$m "$out/unziparchive/7zz-$m.zip" . >/dev/null); done
fi

# Raw streams, as they sit inside an entry. Method index: 0 stored, 1 Deflate, 2 Deflate64,
# 3 bzip2, 4 LZMA, 5 Zstandard, 6 XZ.
seed() { { printf "\\x$(printf %02x "$1")\\x$(printf %02x "$2")\\x$(printf %02x "$3")"; cat; } > "$out/decoders/$4"; }
# The data of the one entry of a 7-Zip archive: local header (30 bytes, name, extra), then data.
entrydata() {
  local n e s
  n=$(od -An -tu2 -j26 -N2 "$1" | tr -d ' ')
  e=$(od -An -tu2 -j28 -N2 "$1" | tr -d ' ')
  s=$(od -An -tu4 -j18 -N4 "$1" | tr -d ' ')
  tail -c +$((30 + n + e + 1)) "$1" | head -c "$s"
}
seed 0 0 0 stored < data
if has gzip; then gzip -n -9 -c data | tail -c +11 | head -c -8 | seed 1 0 7 deflate; fi
if has bzip2; then bzip2 -c data | seed 3 0 0 bzip2; fi
if has zstd; then zstd -q -c data | seed 5 0 5 zstd; fi
if has xz; then xz -c data | seed 6 0 0 xz; fi
if has 7zz; then
  7zz a -bd -tzip -mm=Deflate64 d64.zip data >/dev/null && entrydata d64.zip | seed 2 0 0 deflate64
  7zz a -bd -tzip -mm=LZMA:eos=on lzma-eos.zip data >/dev/null && entrydata lzma-eos.zip | seed 4 2 3 lzma-eos
  7zz a -bd -tzip -mm=LZMA:eos=off lzma.zip data >/dev/null && entrydata lzma.zip | seed 4 0 0 lzma
fi

# A request of many keys: the first export's fields, then keys of five hex digits.
sed -e '$ s/}[[:space:]]*$//' "$here/corpus/requestparser/first-export.json" >"$out/requestparser/many-keys.json"
awk 'BEGIN { for (i = 0; i < 20000; i++) printf ",\"%05x\":0", i; print "}" }' >>"$out/requestparser/many-keys.json"

# A configuration as wide and deep as the reader refuses: the keys and the list go first in
# its config object.
awk 'BEGIN { for (i = 0; i < 1100; i++) w = w sprintf("\"%04x\": 0, ", i); for (i = 0; i < 20; i++) d = "[" d "]" }
     { print } /"config": \{/ && !done { print "    " w "\"deep\": " d ","; done = 1 }' \
  "$here/corpus/configfile/preset-1.zr540" >"$out/configfile/wide-and-deep.zr540"

# A register header edited by hand.
sed -e '1,/^ \*\//d' -e 's/0x\([0-9A-F][0-9A-F]\)u/0x\L\1/g' -e 's/$/\r/' \
  "$here/corpus/headerimport/easy_reg.h" >"$out/headerimport/hand-edited.h"
