#!/bin/sh
# SPDX-License-Identifier: MIT
# A fleet of two servers sharing a lobby on a Redis the test starts on a free loopback port.
# A sitter on server B makes it the busier one; the first runner, pointed at B, creates the
# free ride and the lobby places it on A; the second and third, pointed at B too, find it
# through the lobby and join it on A. Then A is killed with SIGKILL: its entry and its room
# leave the lobby within the expiry, every runner in the room reports the lost connection,
# and two new runners pointed at the dead A are sent by the lobby to B, where the first
# creates a room and the second finds it and joins.
#   lobby_fleet.sh SERVER RUNNER SCENARIO_DIR SETTINGS
set -u
server_bin=$1 runner_bin=$2 scenarios=$3 settings=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/towndrive-lobby-fleet.XXXXXX")
pids=
redis_pid=
finish() {
  for pid in $pids; do kill -9 "$pid" 2>/dev/null; done
  [ -n "$redis_pid" ] && kill -9 "$redis_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM  # a test stopped at its time-out still stops what it started
fail() {
  echo "lobby_fleet: $*" >&2
  for f in "$work"/*.log; do echo "--- $f" >&2; tail -n 60 "$f" >&2; done
  exit 1
}
command -v redis-server >/dev/null && command -v redis-cli >/dev/null ||
  fail "redis-server and redis-cli are needed (scripts/packages.txt)"
. "$(dirname "$0")/server_process.sh"

expiry=3
redis_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
redis-server --port "$redis_port" --bind 127.0.0.1 --save '' --appendonly no >"$work/redis.log" 2>&1 &
redis_pid=$!
rcli() { redis-cli -h 127.0.0.1 -p "$redis_port" "$@"; }
for _ in $(seq 50); do [ "$(rcli ping 2>/dev/null)" = PONG ] && break; sleep 0.1; done
[ "$(rcli ping 2>/dev/null)" = PONG ] || fail "redis-server did not start"
lobby="redis://127.0.0.1:$redis_port"

# start_fleet_server NAME [OPTION...]: sets NAME_pid and NAME_port.
start_fleet_server() {
  name=$1
  shift
  "$server_bin" --port 0 --bind 127.0.0.1 --settings "$settings" --lobby "$lobby" --lobby-expiry "$expiry" \
    --log "$work/$name.log" "$@" 2>/dev/null &
  set -- "$name"
  eval "$1_pid=$!"
  pids="$pids $!"
  wait_for_line 'Registered in the lobby' "$work/$1.log" || fail "server $1 did not register"
  eval "$1_port=$(sed -n 's/.*Listening on udp:\/\/[0-9.]*:\([0-9]*\).*/\1/p' "$work/$1.log")"
}
# runner NAME SCENARIO PORT: in the background, pointed at that server and the lobby.
runner() {
  "$runner_bin" --scenario "$2" --profile "$work/$1" --server "127.0.0.1:$3" --lobby "$lobby" \
    --log "$work/$1.log" 2>/dev/null &
  eval "$1_pid=$!"
  pids="$pids $!"
}
# lobby_shows KEY TEXT: up to 10 seconds until the string at KEY contains TEXT.
lobby_shows() {
  for _ in $(seq 100); do
    rcli get "$1" 2>/dev/null | grep -q "$2" && return 0
    sleep 0.1
  done
  return 1
}
# finished NAME: the runner's scenario passed.
finished() { eval "wait \$$1_pid" || fail "runner $1 failed"; }

start_fleet_server a --metrics 127.0.0.1:0
start_fleet_server b
key_a="towndrive:lobby:server:127.0.0.1:$a_port"
key_b="towndrive:lobby:server:127.0.0.1:$b_port"
[ "$(rcli --scan --pattern 'towndrive:lobby:server:*' | wc -l)" -eq 2 ] || fail "the lobby does not list two servers"

runner sitter "$scenarios/lobby/sitter.json" "$b_port"
lobby_shows "$key_b" '"players":1' || fail "the lobby never showed the sitter on server b"
runner ann "$scenarios/lobby/ann.json" "$b_port"
wait_for_line 'Room created' "$work/a.log" || fail "the first runner's room was not created on the less-loaded server a"
runner bob "$scenarios/lobby/bob.json" "$b_port"
wait_for_line 'Player connected bob' "$work/ann.log" || fail "the second runner did not reach the first one's room"
runner cid "$scenarios/lobby/cid.json" "$b_port"
wait_for_line 'Player connected cid' "$work/bob.log" || fail "the third runner did not reach the room"
wait_for_line 'Player connected cid' "$work/ann.log" || fail "the first runner did not see the third"
grep -q 'Room created' "$work/b.log" && fail "a room was created on server b"
[ "$(rcli hlen "towndrive:lobby:rooms:127.0.0.1:$a_port")" -eq 1 ] || fail "the lobby does not list the room on a"
lobby_shows "$key_a" '"players":3' || fail "the lobby does not show three players on a"
# What a monitoring stack scrapes from a.
metrics_port=$(sed -n 's/.*Metrics on http:\/\/127.0.0.1:\([0-9]*\)\/metrics.*/\1/p' "$work/a.log")
python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' \
  "http://127.0.0.1:$metrics_port/metrics" >"$work/metrics.txt" || fail "the metrics endpoint did not answer"
for line in '# TYPE towndrive_server_peers gauge' 'towndrive_server_peers 3' 'towndrive_server_rooms 1' \
  '# TYPE towndrive_server_records_relayed_total counter'; do
  grep -qx "$line" "$work/metrics.txt" || { cat "$work/metrics.txt" >&2; fail "the metrics lack \"$line\""; }
done

kill -9 "$a_pid"
gone=
for _ in $(seq $((expiry * 10 + 10))); do
  [ "$(rcli exists "$key_a" "towndrive:lobby:rooms:127.0.0.1:$a_port")" -eq 0 ] && { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || fail "the killed server and its room stayed in the lobby past the expiry"
for who in ann bob cid; do finished "$who"; done

runner dan "$scenarios/free-ride-first.json" "$a_port"
wait_for_line 'Room created' "$work/b.log" || fail "the new runner's room was not created on the surviving server"
runner eve "$scenarios/free-ride-second.json" "$a_port"
finished eve
finished dan
kill -9 "$sitter_pid"
grep -q 'Room joined' "$work/eve.log" || fail "the last runner did not join"
echo "lobby_fleet: three runners met on a through the lobby, and after a died two more met on b"
