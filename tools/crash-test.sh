#!/usr/bin/env bash
# Kills the saving driver TRIALS times (100) at moments drawn from SEED (1213) and checks
# the ledger after every kill; prints how long it took. Needs the build in ./build
# (BUILD_DIR to use another).
#
#     tools/crash-test.sh [TRIALS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
harness="${BUILD_DIR:-build}/tools/crash-harness/harcama-crash-harness"
if [[ ! -x "$harness" ]]; then
  echo "$harness is missing: build it with cmake --build ${BUILD_DIR:-build} --target harcama-crash-harness" >&2
  exit 2
fi
start=$(date +%s%N)
status=0
"$harness" --trials "${1:-100}" --seed "${2:-1213}" || status=$?
tenths=$(( ($(date +%s%N) - start) / 100000000 ))
echo "time=$((tenths / 10)).$((tenths % 10))s"
exit $status
