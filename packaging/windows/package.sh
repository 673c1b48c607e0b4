#!/usr/bin/env bash
# Packs the Windows folder that `cmake --install --component windows` laid out: checks its DLLs,
# then writes beside it the per-user installer (NSIS) and the portable ZIP of the same files.
#
#   package.sh FOLDER VERSION ICON
#
# The installer's file lists are written from the folder itself, one line per file, so the
# uninstaller removes exactly what the installer put there and nothing of the user's.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage: package.sh FOLDER VERSION ICON" >&2; exit 2; }
folder=$(realpath "$1")
version=$2
icon=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$folder")
name=$(basename "$folder")
command -v makensis >/dev/null || { echo "package.sh: makensis is required (package nsis)" >&2; exit 2; }
command -v zip >/dev/null || { echo "package.sh: zip is required (package zip)" >&2; exit 2; }

"$here/dlls.sh" check "$folder"

lists=$out/$name-nsis
rm -rf "$lists"
mkdir -p "$lists"
cd "$folder"
mapfile -t files < <(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
mapfile -t dirs < <(find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort)
for path in "${files[@]}" "${dirs[@]}"; do
  case $path in
    *'$'* | *'"'* | *'`'*) echo "package.sh: $path: a name NSIS would read as a variable or a quote" >&2; exit 1 ;;
  esac
done
[ -f zr540-codegen.exe ] || { echo "package.sh: $folder holds no zr540-codegen.exe" >&2; exit 1; }
[ ! -e uninstall.exe ] || { echo "package.sh: uninstall.exe is the installer's own name" >&2; exit 1; }

windows() { tr '/' '\\' <<<"$1"; }
{
  current=""
  for path in "${files[@]}"; do
    dir=$(dirname "$path")
    [ "$dir" = . ] && dir=""
    if [ "$dir" != "$current" ] || [ -z "${started:-}" ]; then
      echo "SetOutPath \"\$INSTDIR${dir:+\\$(windows "$dir")}\""
      current=$dir
      started=1
    fi
    echo "File \"$folder/$path\""
  done
  echo "SetOutPath \"\$INSTDIR\""
} >"$lists/install.nsh"
{
  for path in "${files[@]}"; do echo "Delete \"\$INSTDIR\\$(windows "$path")\""; done
  # The deepest folders first, each removed only when empty.
  for dir in "${dirs[@]}"; do echo "$(tr -cd '/' <<<"$dir" | wc -c) $dir"; done | sort -rn | cut -d' ' -f2- |
    while IFS= read -r dir; do echo "RMDir \"\$INSTDIR\\$(windows "$dir")\""; done
} >"$lists/uninstall.nsh"

size_kb=$(du -sk "$folder" | cut -f1)
setup=$out/$name-setup.exe
zip_file=$out/$name.zip
rm -f "$setup" "$zip_file"
makensis -V2 -NOCD -DVERSION="$version" -DFILES="$lists" -DICON="$icon" -DOUTFILE="$setup" \
  -DSIZE_KB="$size_kb" "$here/installer.nsi"

cd "$out"
zip -q -r -X -9 "$zip_file" "$name"

# The ZIP holds the folder's files, no more, no fewer.
diff <(unzip -Z1 "$zip_file" | grep -v '/$' | sed "s|^$name/||" | LC_ALL=C sort) <(printf '%s\n' "${files[@]}") >/dev/null ||
  { echo "package.sh: $zip_file does not hold the files of $folder" >&2; exit 1; }
echo "package.sh: ${#files[@]} files, $size_kb KiB unpacked"
ls -l "$setup" "$zip_file" | awk '{ printf "  %s  %6.1f MiB\n", $NF, $5 / 1048576 }'
