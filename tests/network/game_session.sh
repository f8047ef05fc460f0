#!/bin/bash
# The program's network session between two instances in Wine prefixes of their own, over
# 127.0.0.1: a client joins and is listed with its name, its forged phase report and malformed action
# are refused while the true ones arrive, its alliance proposal reaches the host in its name and the
# host's answer comes back, and its dropped line is reported lost; a stranger with other
# master data is turned away. Every Wine run has a time-out.
set -uo pipefail
PEER=$1
WORK=${2:-$(dirname "$PEER")/game-session}
source "$(dirname "$0")/../../tools/wine-env.sh"
mkdir -p "$WORK"

source "$(dirname "$0")/prefixes.sh"

failed=0
# One meeting: the host in prefix a, the other peer (client or stranger) in prefix b.
meet() {   # name, the other peer's role
  local name=$1 role=$2
  local host_out="$WORK/$name-host.out" other_out="$WORK/$name-$role.out"
  rm -f "$host_out" "$other_out"
  WINEPREFIX="$WORK/prefix-a" timeout 120 wine "$PEER" host >"$host_out" 2>&1 </dev/null &
  local host_pid=$! port=
  for _ in $(seq 1 600); do
    port=$(tr -d '\r' <"$host_out" | sed -n 's/^PORT \([0-9]*\).*/\1/p' | head -1)
    [ -n "$port" ] && break
    kill -0 $host_pid 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then
    echo "$name: the host did not open a session"; tr -d '\r' <"$host_out"; kill $host_pid 2>/dev/null; failed=1; return
  fi
  WINEPREFIX="$WORK/prefix-b" timeout 120 wine "$PEER" "$role" "$port" >"$other_out" 2>&1 </dev/null
  OTHER_RC=$?
  wait $host_pid
  HOST_RC=$?
  tr -d '\r' <"$host_out" >"$host_out.txt"
  tr -d '\r' <"$other_out" >"$other_out.txt"
  echo "--- $name: host (exit $HOST_RC)"; grep -v '^ \|^$' "$host_out.txt" | head -40
  echo "--- $name: $role (exit $OTHER_RC)"; grep -v '^ \|^$' "$other_out.txt" | head -40
  if [ $HOST_RC -ne 0 ] || [ $OTHER_RC -ne 0 ]; then failed=1; fi
}

expect() {   # file, a line that must be there
  grep -q "^$2\$" "$1" || { echo "FAIL: $(basename "$1") lacks \"$2\""; failed=1; }
}

meet joined client
H="$WORK/joined-host.out.txt"
expect "$H" "NAME client 0 0"
expect "$H" "ACTION 24 1"
expect "$H" "REFUSED 1 0"
expect "$H" "PHASE-MASK 2 0"
grep -q "^LINE-LOST [0-9]* 2$" "$H" || { echo "FAIL: the dropped line is not marked lost"; failed=1; }
expect "$H" "PARTICIPANTS 1 0"
expect "$WORK/joined-client.out.txt" "LIST 2 1"
expect "$H" "PROPOSAL 1 1"
expect "$H" "CHANGE 35 10"
expect "$WORK/joined-client.out.txt" "ANSWER 1 1"

meet stranger stranger
expect "$WORK/stranger-host.out.txt" "NOBODY-JOINED 0 0"
grep -q "^REJECTED " "$WORK/stranger-host.out.txt" || { echo "FAIL: the host did not reject the stranger"; failed=1; }
expect "$WORK/stranger-stranger.out.txt" "TURNED-AWAY 1 0"

for p in a b; do WINEPREFIX="$WORK/prefix-$p" timeout 30 wineserver -k 2>/dev/null; done
exit $failed
