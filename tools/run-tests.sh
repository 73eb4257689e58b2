#!/usr/bin/env bash
# Runs every test: starts a Firebird server on loopback for the shared-ledger tests, runs
# ctest on ./build, stops the server, and exits with ctest's result. Run as root.
set -uo pipefail
cd "$(dirname "$0")/.."
if server_env=$(bash tools/test-server.sh start); then
  eval "$server_env"
else
  echo "Firebird test server could not be started; the server tests will be skipped." >&2
fi
ctest --test-dir build --output-on-failure -j2
result=$?
bash tools/test-server.sh stop
exit $result
