#!/bin/sh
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

"$server_bin" --port 0 --bind 127.0.0.1 --settings "$settings" --log "$work/server.log" 2>/dev/null &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*Listening on udp:\/\/127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" 2>/dev/null)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the server did not start"

"$runner_bin" --scenario "$scenarios/free-ride-first.json" --profile "$work/first" --server "127.0.0.1:$port" \
  --log "$work/first.log" 2>/dev/null &
first_pid=$!
# The second runner starts once the first one's room exists.
for _ in $(seq 300); do
  grep -q 'Room created' "$work/server.log" && break
  sleep 0.1
done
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
