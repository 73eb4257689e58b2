#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each for SECONDS seconds (default 60)
# from the corpus kept in fuzz/corpus/. Prints the executions of every target; fails on
# any finding, whose input is left in build-fuzz/findings/TARGET/. Once the fault is
# fixed, that input belongs in fuzz/corpus/TARGET/, where every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
case $seconds in
  ''|*[!0-9]*) echo "Usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;;
esac
build=build-fuzz

command -v clang++ >/dev/null || { echo "clang++ is missing (bash tools/install-deps.sh)." >&2; exit 1; }
configure=(-S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null; then configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake "${configure[@]}" >/dev/null
cmake --build "$build" -j2

targets=$(sed -n 's/^set(NURV_FUZZ_TARGETS \(.*\))$/\1/p' fuzz/CMakeLists.txt)
[ -n "$targets" ] || { echo "No targets named in fuzz/CMakeLists.txt." >&2; exit 1; }
failed=()
for target in $targets; do
  # New inputs go to the build's own corpus; the repository's stays as it is.
  mkdir -p "$build/corpus/$target" "$build/findings/$target"
  log=$build/$target.log
  status=0
  "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target/" "$build/corpus/$target" "fuzz/corpus/$target" \
    >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  per_second=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -eq 0 ]; then
    echo "$target: executions=${executions:-?} per_second=${per_second:-?} seconds=$seconds findings=0"
  else
    echo "$target: FINDING after executions=${executions:-?} (exit $status); input in $build/findings/$target/, log $log"
    grep -E 'ERROR|runtime error|Property broken|SUMMARY' "$log" | head -20 || tail -30 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]}" >&2
  exit 1
fi
