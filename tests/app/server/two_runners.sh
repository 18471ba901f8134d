#!/bin/sh
# SPDX-License-Identifier: MIT
# Two game runners meet in one free ride through towndrive-server: the server starts on a
# free port, the first runner creates the room and stays until the second has joined it,
# both logs must say "Room joined", and the server is stopped with SIGTERM.
#   two_runners.sh SERVER RUNNER SCENARIO_DIR SETTINGS
set -u
server_bin=$1 runner_bin=$2 scenarios=$3 settings=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/towndrive-two-runners.XXXXXX")
server_pid= first_pid=
finish() {
  [ -n "$first_pid" ] && kill -9 "$first_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill -9 "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "two_runners: $*" >&2
  for f in "$work"/*.log; do echo "--- $f" >&2; cat "$f" >&2; done
  exit 1
}

. "$(dirname "$0")/server_process.sh"
start_server "$settings"
start_runner first "$scenarios/free-ride-first.json"
first_pid=$runner_pid
# The second runner starts once the first one's room exists.
wait_for_line 'Room created' "$work/server.log"
"$runner_bin" --scenario "$scenarios/free-ride-second.json" --profile "$work/second" --server "127.0.0.1:$port" \
  --log "$work/second.log" 2>/dev/null || fail "the second runner failed"
wait "$first_pid" || { first_pid=; fail "the first runner failed"; }
first_pid=

for who in first second; do
  grep -q 'Room joined' "$work/$who.log" || fail "the $who runner's log has no \"Room joined\""
done
[ "$(grep -c 'Room created' "$work/server.log")" -eq 1 ] || fail "the runners did not share one room"
kill -TERM "$server_pid"
wait "$server_pid" || { server_pid=; fail "the server did not stop cleanly"; }
server_pid=
grep -q 'Server stopped' "$work/server.log" || fail "the server's log has no \"Server stopped\""
echo "two_runners: both runners joined one free ride on udp://127.0.0.1:$port"
