#!/usr/bin/env bash
# Starts (or stops) a Firebird server on 127.0.0.1:3050 for the tests of the shared,
# multi-user setup. Run as root. "start" prints the lines to eval in the test shell:
#   eval "$(bash tools/test-server.sh start)"; ctest ...; bash tools/test-server.sh stop
# The SYSDBA password is made afresh on every start and never written to the repository.
set -euo pipefail
action=${1:-start}
pidfile=/tmp/nurv-test-server.pid
security=/var/lib/firebird/3.0/system/security3.fdb

alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ "${state:0:1}" != Z ]
}

stop() {
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # Started this way the server does not always end on TERM; KILL after a grace period.
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 30); do alive "$pid" || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    rm -f "$pidfile"
  fi
}

port_open() { (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; }

if [ "$action" = stop ]; then stop; exit 0; fi

password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' | cut -c1-20)
if ! dpkg -s firebird3.0-server >/dev/null 2>&1; then
  echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $password" | debconf-set-selections
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends firebird3.0-server >/dev/null
  # The package may start a server of its own where services can start.
  pkill -x firebird 2>/dev/null || true
fi
stop
if port_open; then
  echo "Port 3050 is taken by another Firebird server; not starting the test server." >&2
  exit 1
fi
# With the server down, the security database is opened with the embedded engine to set
# this run's password.
echo "create or alter user SYSDBA password '$password' using plugin Srp; commit;" \
  | isql-fb -q -user SYSDBA "$security" >/dev/null
# The server keeps its locks apart from the embedded engine of the test programs. Its input is
# /dev/null, as a service's is (its restore asks its console for a next volume when a backup
# ends early), never the input of whatever started the tests.
mkdir -p /tmp/firebird-server && chown firebird:firebird /tmp/firebird-server
FIREBIRD_LOCK=/tmp/firebird-server setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird \
  </dev/null >/tmp/nurv-test-server.log 2>&1 &
echo $! > "$pidfile"
for _ in $(seq 100); do port_open && break; sleep 0.1; done
port_open || { echo "The Firebird test server did not start (/tmp/nurv-test-server.log)." >&2; exit 1; }
echo "export NURV_TEST_SERVER=127.0.0.1 NURV_TEST_SERVER_PASSWORD='$password'"
