#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each on its seeds, then prints per target the runs,
# coverage and corpus size. New inputs go to BUILD/corpus/<target>, findings to
# BUILD/findings/; any finding makes the exit status non-zero. An input that runs longer
# than FUZZ_TIMEOUT seconds (10 by default) counts as a hang.
#   fuzz/run.sh BUILD SECONDS [TARGET...]
set -uo pipefail
build=$1
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(unziparchive decoders requestparser filescopepath configfile headerimport registerdump)
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings" "$build/logs"
failed=()
for t in "${targets[@]}"; do
  corpus=("$build/corpus/$t")
  mkdir -p "${corpus[0]}"
  for seeds in "$here/corpus/$t" "$build/seeds/$t"; do
    [ -d "$seeds" ] && corpus+=("$seeds")
  done
  log="$build/logs/$t.log"
  start=$SECONDS
  "$build/${t}_fuzz" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-10}" -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "${corpus[@]}" >"$log" 2>&1
  status=$?
  took=$((SECONDS - start))
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  size=$(find "${corpus[0]}" -type f | wc -l)
  echo "fuzz $t: ${took}s, ${runs:-?} runs, coverage ${cov:-?} edges, corpus $size (+ seeds), exit $status"
  if [ $status -ne 0 ]; then
    failed+=("$t")
    tail -n 60 "$log"
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}; inputs in $build/findings/" >&2
  exit 1
fi
