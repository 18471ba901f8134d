# SPDX-License-Identifier: MIT
# Shared by the multi-process server tests (sourced): start towndrive-server on a free port
# and wait, boundedly, for lines in the logs. Expects $work, $server_bin, $runner_bin and a
# fail function. The server listens on $server_host (127.0.0.1 unless set), run through
# $server_wrap when set (a network namespace, say).
server_host=${server_host:-127.0.0.1}
server_wrap=${server_wrap:-}

# start_server SETTINGS: sets server_pid and port.
start_server() {
  $server_wrap "$server_bin" --port 0 --bind "$server_host" --settings "$1" --log "$work/server.log" 2>/dev/null &
  server_pid=$!
  port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.*Listening on udp:\/\/[0-9.]*:\([0-9]*\).*/\1/p' "$work/server.log" 2>/dev/null)
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  fail "the server did not start"
}

# start_runner NAME SCENARIO: a runner on the server in the background; sets runner_pid.
start_runner() {
  "$runner_bin" --scenario "$2" --profile "$work/$1" --server "$server_host:$port" --log "$work/$1.log" 2>/dev/null &
  runner_pid=$!
}

# wait_for_line TEXT FILE: up to 30 seconds; true once FILE holds TEXT.
wait_for_line() {
  for _ in $(seq 300); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  grep -q "$1" "$2" 2>/dev/null
}
