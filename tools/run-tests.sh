#!/usr/bin/env bash
# Runs every test: starts a Firebird server on loopback for the shared-ledger tests, runs
# ctest on ./build, stops the server, and exits with ctest's result. Run as root.
#
# --sanitize: first builds the whole project with AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-sanitize (a second full build, at low priority),
# then runs the same tests there; any report of either sanitizer fails its test.
set -uo pipefail
cd "$(dirname "$0")/.."
build=build
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  configure=(-S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer")
  if command -v ccache >/dev/null; then configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  nice -n 10 cmake "${configure[@]}" && nice -n 10 cmake --build "$build" -j2 || exit 1
  source tools/sanitize.env
elif [ $# -gt 0 ]; then
  echo "Usage: tools/run-tests.sh [--sanitize]" >&2
  exit 2
fi
if server_env=$(bash tools/test-server.sh start); then
  eval "$server_env"
else
  echo "Firebird test server could not be started; the server tests will be skipped." >&2
fi
ctest --test-dir "$build" --output-on-failure -j2
result=$?
bash tools/test-server.sh stop
exit $result
