#!/bin/bash
# The setup transfers between program instances in Wine prefixes of their own, over 127.0.0.1: a host
# and two clients (and a forging peer) gather, the host sends the medium map and then a saved game,
# and every client's loaded game writes the same bytes as the host's; the forger's host messages
# change nothing; a late joiner is refused; the kick of a client is shown on every client. Every Wine
# run has a time-out.
set -uo pipefail
PEER=$1
WORK=${2:-$(dirname "$PEER")/setup-transfer}
source "$(dirname "$0")/../../tools/wine-env.sh"
mkdir -p "$WORK"
ROLES="host client1 client2 forger late"
source "$(dirname "$0")/prefix_setup.sh"
for role in $ROLES; do prepare_prefix "$role" & done
wait
OUT="$WORK/out"
rm -rf "$OUT"; mkdir -p "$OUT"
WOUT=$(winepath -w "$OUT" 2>/dev/null)
failed=0
run() {   # role, then the peer's arguments
  local role=$1; shift
  WINEPREFIX="$WORK/prefix-$role" timeout 180 wine "$PEER" "$@" >"$OUT/$role.out" 2>&1 </dev/null
}
line() { tr -d '\r' <"$OUT/$1.out" | grep -q "^$2\$"; }
wait_line() {   # role, a line to wait for (60 s)
  for _ in $(seq 1 600); do line "$1" "$2" && return 0; sleep 0.1; done
  return 1
}

run host host 2 "$WOUT" & HOST=$!
port=
for _ in $(seq 1 600); do
  port=$(tr -d '\r' <"$OUT/host.out" 2>/dev/null | sed -n 's/^PORT \([0-9]*\).*/\1/p' | head -1)
  [ -n "$port" ] && break
  kill -0 $HOST 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then echo "the host did not open a session"; cat "$OUT/host.out"; exit 1; fi
run forger forger "$port" & FORGER=$!
wait_line forger "FORGED 1 0" || { echo "FAIL: the forger did not send"; failed=1; }
run client1 client "$port" "$WOUT" & C1=$!
run client2 client "$port" "$WOUT" & C2=$!
wait_line host "MAP-SENT 1 1" || { echo "FAIL: the map was not sent"; failed=1; }
run late late "$port"; LATE_RC=$?
wait $C1; C1_RC=$?
wait $C2; C2_RC=$?
touch "$OUT/stop"
wait $HOST; HOST_RC=$?
wait $FORGER
for role in host client1 client2 forger late; do
  echo "--- $role"; tr -d '\r' <"$OUT/$role.out" | grep -v '^ \|^$' | head -30
done
[ $HOST_RC -eq 0 ] && [ $C1_RC -eq 0 ] && [ $C2_RC -eq 0 ] && [ $LATE_RC -eq 0 ] || { echo "FAIL: exits $HOST_RC $C1_RC $C2_RC $LATE_RC"; failed=1; }

line host "RANDOM-SENT 1 5" || { echo "FAIL: the random table was not sent"; failed=1; }
line host "SAVE-SENT 1 1" || { echo "FAIL: the saved game was not sent"; failed=1; }
line late "LATE-REFUSED 1 0" || { echo "FAIL: the late joiner was not refused"; failed=1; }
for kind in map save; do
  clients=("$OUT"/client-*-$kind.sav)
  [ ${#clients[@]} -eq 2 ] && [ -f "${clients[0]}" ] || { echo "FAIL: not every client wrote its $kind game"; failed=1; continue; }
  for file in "${clients[@]}"; do
    cmp -s "$OUT/host-$kind.sav" "$file" || { echo "FAIL: $(basename "$file") differs from the host's $kind game"; cmp "$OUT/host-$kind.sav" "$file" | head -2; failed=1; }
  done
done
cmp -s "$OUT/host-map.sav" "$OUT/host-save.sav" && { echo "FAIL: the saved game is the map's"; failed=1; }
for client in client1 client2; do
  line $client "MAP-LOADED 5 0" || { echo "FAIL: $client did not start on the map"; failed=1; }
  line $client "RULES 0 0" || { echo "FAIL: $client took the forger's rules"; failed=1; }
  line $client "HOST-KEPT 1 0" || { echo "FAIL: $client lost its host to the forger"; failed=1; }
done
kicks=$(cat "$OUT/client1.out" "$OUT/client2.out" | tr -d '\r' | grep -c '^KICKED-')
self=$(cat "$OUT/client1.out" "$OUT/client2.out" | tr -d '\r' | grep -c '^KICKED-SELF')
[ "$kicks" = 2 ] && [ "$self" = 1 ] || { echo "FAIL: the kick was not shown on every client ($kicks, $self)"; failed=1; }

for role in $ROLES; do WINEPREFIX="$WORK/prefix-$role" timeout 30 wineserver -k 2>/dev/null; done
exit $failed
