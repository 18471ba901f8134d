#!/bin/sh
# SPDX-License-Identifier: MIT
# One hostile player against towndrive-server while two honest runners share a free ride:
# the attacker (towndrive-attacker) publishes a look whose decal is a decompression bomb,
# instantiates 900 cars, sends instantiations under
# 500 KB names and 2000 malformed frames, and opens 40 links that never send Connect.
# The honest runners must stay in the room throughout, each within RUNNER_MB of memory at
# its peak; the server's log must stay within LOG_KB, and the idle links must be closed.
#   attack.sh SERVER RUNNER ATTACKER SCENARIO_DIR SETTINGS
# Prints the figures it measured ("attack: ...").
set -u
server_bin=$1 runner_bin=$2 attacker_bin=$3 scenarios=$4 settings=$5
RUNNER_MB=${RUNNER_MB:-150}
LOG_KB=${LOG_KB:-64}
work=$(mktemp -d "${TMPDIR:-/tmp}/towndrive-attack.XXXXXX")
server_pid= first_pid= second_pid=
finish() {
  for pid in $first_pid $second_pid $server_pid; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "attack: $*" >&2
  for f in "$work"/*.log; do echo "--- $f (last lines)" >&2; tail -c 4000 "$f" | tail -n 40 >&2; done
  exit 1
}
. "$(dirname "$0")/server_process.sh"
# Peak resident memory of a process in MB (0 once it has gone).
peak_mb() { awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$1/status" 2>/dev/null || echo 0; }

# A short Connect deadline and a per-address limit that leaves room for the two runners
# and the attacker's flood link, all on 127.0.0.1.
sed 's/^{/{\n  "connectWithinMs": 3000,\n  "maxLinksPerAddress": 8,/' "$settings" >"$work/settings.json"
start_server "$work/settings.json"
app_id=$(sed -n 's/.*"applicationId": *"\([^"]*\)".*/\1/p' "$settings")

start_runner first "$scenarios/attack-first.json"
first_pid=$runner_pid
wait_for_line 'Room created' "$work/server.log" || fail "the first runner made no room"
start_runner second "$scenarios/attack-second.json"
second_pid=$runner_pid
wait_for_line 'Room joined' "$work/second.log" || fail "the second runner did not join"
sleep 1  # both cars are in the room
first_before=$(peak_mb "$first_pid") second_before=$(peak_mb "$second_pid") server_before=$(peak_mb "$server_pid")

room=$(sed -n 's/.*Room created: "\(.*\)".*/\1/p' "$work/server.log" | head -n 1)
"$attacker_bin" "$port" "$app_id" 1.0 "$room" >"$work/attacker.out" 2>&1 &
attacker_pid=$!
first_peak=0 second_peak=0 server_peak=0
while kill -0 "$attacker_pid" 2>/dev/null || kill -0 "$first_pid" 2>/dev/null || kill -0 "$second_pid" 2>/dev/null; do
  m=$(peak_mb "$first_pid"); [ "$m" -gt "$first_peak" ] && first_peak=$m
  m=$(peak_mb "$second_pid"); [ "$m" -gt "$second_peak" ] && second_peak=$m
  m=$(peak_mb "$server_pid"); [ "$m" -gt "$server_peak" ] && server_peak=$m
  sleep 0.2
done
# Every process's end is collected first, so the figures are printed whatever failed.
wait "$attacker_pid"; attacker_rc=$?
wait "$first_pid"; first_rc=$?
wait "$second_pid"; second_rc=$?
first_pid= second_pid=
kill -TERM "$server_pid"
wait "$server_pid"; server_rc=$?
server_pid=

log_kb=$(( $(wc -c <"$work/server.log") / 1024 ))
longest=$(awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }' "$work/server.log")
echo "attack: $(cat "$work/attacker.out")"
echo "attack: runner peaks ${first_before} -> ${first_peak} MB and ${second_before} -> ${second_peak} MB;" \
  "server peak ${server_before} -> ${server_peak} MB; server log ${log_kb} KB, longest line ${longest} bytes"
[ "$attacker_rc" -eq 0 ] || fail "the attacker could not attack"
[ "$first_rc" -eq 0 ] || fail "the first runner left the room or failed"
[ "$second_rc" -eq 0 ] || fail "the second runner left the room or failed"
[ "$server_rc" -eq 0 ] || fail "the server did not stop cleanly"
[ "$first_peak" -le "$RUNNER_MB" ] && [ "$second_peak" -le "$RUNNER_MB" ] || fail "a runner passed ${RUNNER_MB} MB"
[ "$log_kb" -le "$LOG_KB" ] || fail "the server log passed ${LOG_KB} KB"
[ "$longest" -le 1000 ] || fail "a server log line carries a peer's text whole"
! grep -q 'forged line' "$work/server.log" || fail "a peer's text forged a line of the server log"
grep -q ' TIMEOUT [1-9]' "$work/attacker.out" || fail "no link without Connect was closed at the deadline"
grep -q ' CONNECT_REFUSED [1-9]' "$work/attacker.out" || fail "no link past the per-address limit was refused"
echo "attack: the honest runners stayed in the room"
