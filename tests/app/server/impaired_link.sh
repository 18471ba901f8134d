#!/bin/sh
# SPDX-License-Identifier: MIT
# Two runners meet in a free ride through a server behind an impaired link: the server runs
# in a network namespace of its own, reached through two vde switches joined by a
# wirefilter that delays every frame DELAY_MS (60 unless set) each way, and nftables in
# the namespace drops LOSS per cent (10 unless set) of the UDP datagrams each way. Both
# runners must join, and the first must see the second, within the scenarios' real-time
# bounds. Needs root, ip, nft, vde_switch and wirefilter; without them it is skipped
# (exit 77).
#   impaired_link.sh SERVER RUNNER SCENARIO_DIR SETTINGS
set -u
server_bin=$1 runner_bin=$2 scenarios=$3 settings=$4
LOSS=${LOSS:-10}
DELAY_MS=${DELAY_MS:-60}
for tool in ip nft vde_switch wirefilter; do
  if [ "$(id -u)" != 0 ] || ! command -v "$tool" >/dev/null; then
    echo "impaired_link: needs root and $tool; skipped"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/towndrive-impaired.XXXXXX")
ns=td-link-$$ outer=tdl$$a inner=tdl$$b
net=10.$(($$ % 200 + 20)).$((($$ / 200) % 250)).
server_pid= first_pid=
finish() {
  for pid in $first_pid $server_pid; do kill -9 "$pid" 2>/dev/null; done
  # The switches and the filter were started here, by their pid files.
  for f in "$work"/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done
  sleep 0.2
  ip netns del "$ns" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "impaired_link: $*" >&2
  for f in "$work"/*.log; do echo "--- $f (last lines)" >&2; tail -n 30 "$f" >&2; done
  exit 1
}

if ! ip netns add "$ns" 2>/dev/null; then
  echo "impaired_link: cannot make a network namespace here; skipped"
  exit 77
fi
# A switch on each side, each with a tap in its namespace, and the delaying wire between.
vde_switch -s "$work/outer.sw" -tap "$outer" -daemon -p "$work/outer.pid" &&
  ip netns exec "$ns" vde_switch -s "$work/inner.sw" -tap "$inner" -daemon -p "$work/inner.pid" &&
  sleep 0.3 &&
  wirefilter -v "$work/outer.sw:$work/inner.sw" -d "$DELAY_MS" --daemon -p "$work/wire.pid" &&
  ip addr add "${net}1/24" dev "$outer" && ip link set "$outer" up &&
  ip netns exec "$ns" ip addr add "${net}2/24" dev "$inner" && ip netns exec "$ns" ip link set "$inner" up &&
  ip netns exec "$ns" ip link set lo up || fail "cannot link the namespace"
ip netns exec "$ns" nft -f - <<RULES || fail "nftables refused the loss rules"
table inet loss {
  chain in { type filter hook input priority 0; meta l4proto udp numgen random mod 100 < $LOSS drop; }
  chain out { type filter hook output priority 0; meta l4proto udp numgen random mod 100 < $LOSS drop; }
}
RULES

server_host=${net}2
server_wrap="ip netns exec $ns"
. "$(dirname "$0")/server_process.sh"
started=$(date +%s)
start_server "$settings"
start_runner first "$scenarios/free-ride-first.json"
first_pid=$runner_pid
wait_for_line 'Room created' "$work/server.log" || fail "the first runner made no room"
start_runner second "$scenarios/free-ride-second.json"
wait "$runner_pid" || fail "the second runner failed"
wait "$first_pid" || { first_pid=; fail "the first runner failed"; }
first_pid=
for who in first second; do
  grep -q 'Room joined' "$work/$who.log" || fail "the $who runner's log has no \"Room joined\""
done
echo "impaired_link: both runners met in one free ride through ${LOSS}% loss and ${DELAY_MS} ms delay each way" \
  "in $(($(date +%s) - started)) s"
