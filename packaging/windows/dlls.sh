#!/usr/bin/env bash
# The DLLs of the Windows package, found by walking the programs' PE import tables (Debian has
# no windeployqt). The programs (*.exe) sit at the top of FOLDER with the DLLs they import;
# Qt's plugins, which Qt loads by name at run time, sit under FOLDER/plugins/.
#
#   dlls.sh bundle FOLDER DIR...   copies into FOLDER each DLL that its programs and plugins import,
#                                  directly or through another DLL, from the first DIR that holds it
#   dlls.sh check FOLDER           fails when a file of FOLDER imports a DLL that FOLDER lacks, or
#                                  FOLDER holds a DLL that nothing imports; prints what each program loads
#
# The DLLs Windows provides itself are listed in system-dlls.txt beside this script.
set -euo pipefail

objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t system < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$here/system-dlls.txt")

fail() { echo "dlls.sh: $*" >&2; exit 1; }
lower() { tr '[:upper:]' '[:lower:]'; }

# The DLLs a PE file imports, in lower case, one a line.
imports() {
  local out
  out=$("$objdump" -p "$1" 2>&1) || fail "$1: $objdump cannot read it: $out"
  grep -q 'file format pei-x86-64' <<<"$out" || fail "$1: not a 64-bit Windows program or DLL"
  sed -n 's/^\tDLL Name: //p' <<<"$out" | lower
}

is_system() {
  local pattern
  for pattern in "${system[@]}"; do
    # shellcheck disable=SC2053 # the entries are patterns
    [[ $1 == $pattern ]] && return 0
  done
  return 1
}

# The programs and plugins: what starts the walk.
roots() { find "$1" -maxdepth 1 -type f -iname '*.exe'; [ -d "$1/plugins" ] && find "$1/plugins" -type f -iname '*.dll'; true; }
# The DLLs beside the programs, by their lower-case names.
declare -A bundled
scan_bundled() {
  local file
  bundled=()
  while IFS= read -r file; do
    bundled[$(basename "$file" | lower)]=$file
  done < <(find "$1" -maxdepth 1 -type f -iname '*.dll')
}

bundle() {
  local folder=$1 file name dir found
  shift
  [ -d "$folder" ] || fail "no folder $folder"
  scan_bundled "$folder"
  local -a queue
  mapfile -t queue < <(roots "$folder")
  [ ${#queue[@]} -gt 0 ] || fail "$folder holds no program"
  while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r name; do
      is_system "$name" && continue
      [ -n "${bundled[$name]:-}" ] && continue
      found=""
      for dir in "$@"; do
        found=$(find "$dir" -maxdepth 1 -type f -iname "$name" -print -quit 2>/dev/null)
        [ -n "$found" ] && break
      done
      [ -n "$found" ] || fail "$(basename "$file") imports $name, which none of these folders holds: $*"
      cp "$found" "$folder/"
      bundled[$name]=$folder/$(basename "$found")
      queue+=("${bundled[$name]}")
    done < <(imports "$file")
  done
}

check() {
  local folder=$1 file name problems=0
  [ -d "$folder" ] || fail "no folder $folder"
  scan_bundled "$folder"
  declare -A imported importers
  local -a files
  mapfile -t files < <(roots "$folder"; find "$folder" -maxdepth 1 -type f -iname '*.dll')
  for file in "${files[@]}"; do
    while IFS= read -r name; do
      if [ -n "${bundled[$name]:-}" ]; then
        imported[$name]=1
        importers[$file]+=" $name"
      elif is_system "$name"; then
        :
      else
        echo "dlls.sh: ${file#"$folder"/} imports $name, which the package lacks" >&2
        problems=$((problems + 1))
      fi
    done < <(imports "$file")
  done
  for name in "${!bundled[@]}"; do
    if is_system "$name"; then
      echo "dlls.sh: the package carries $name, which Windows provides (system-dlls.txt)" >&2
      problems=$((problems + 1))
    elif [ -z "${imported[$name]:-}" ]; then
      echo "dlls.sh: the package carries $(basename "${bundled[$name]}"), which nothing in it imports" >&2
      problems=$((problems + 1))
    fi
  done
  [ "$problems" -eq 0 ] || fail "$problems problems in $folder"

  # What each program loads: its DLLs, those of its DLLs, and so on.
  local -A seen
  local -a queue
  local program
  local -a programs
  mapfile -t programs < <(find "$folder" -maxdepth 1 -type f -iname '*.exe' | sort)
  for program in "${programs[@]}"; do
    seen=()
    queue=("$program")
    while [ ${#queue[@]} -gt 0 ]; do
      for name in ${importers[${queue[0]}]:-}; do
        [ -n "${seen[$name]:-}" ] && continue
        seen[$name]=1
        queue+=("${bundled[$name]}")
      done
      queue=("${queue[@]:1}")
    done
    local names=""
    for name in "${!seen[@]}"; do names+="$(basename "${bundled[$name]}") "; done
    echo "$(basename "$program"): $(tr ' ' '\n' <<<"$names" | sed '/^$/d' | sort | tr '\n' ' ')"
  done
}

case ${1:-} in
  bundle) [ $# -ge 3 ] || fail "usage: dlls.sh bundle FOLDER DIR..."; shift; bundle "$@" ;;
  check) [ $# -eq 2 ] || fail "usage: dlls.sh check FOLDER"; check "$2" ;;
  *) fail "usage: dlls.sh bundle FOLDER DIR... | dlls.sh check FOLDER" ;;
esac
