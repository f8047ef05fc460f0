#!/bin/bash
# Two instances of the network peer, each in a Wine prefix of its own, meet over 127.0.0.1: the host
# opens a session, the client finds and joins it, both exchange guaranteed messages, and the client's
# dropped line reaches the host as a destroyed player. Every Wine run has a time-out.
set -uo pipefail
PEER=$1
WORK=${2:-$(dirname "$PEER")/network-test}
source "$(dirname "$0")/../../tools/wine-env.sh"
mkdir -p "$WORK"

source "$(dirname "$0")/prefixes.sh"

HOST_OUT="$WORK/host.out"
CLIENT_OUT="$WORK/client.out"
rm -f "$HOST_OUT" "$CLIENT_OUT"
WINEPREFIX="$WORK/prefix-a" timeout 120 wine "$PEER" host >"$HOST_OUT" 2>&1 </dev/null &
HOST_PID=$!
PORT=
for _ in $(seq 1 600); do
  PORT=$(sed -n 's/^PORT \([0-9]*\).*/\1/p' "$HOST_OUT" | head -1)
  [ -n "$PORT" ] && break
  kill -0 $HOST_PID 2>/dev/null || break
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "the host did not open a session"; cat "$HOST_OUT"; kill $HOST_PID 2>/dev/null; exit 1
fi
WINEPREFIX="$WORK/prefix-b" timeout 120 wine "$PEER" client "$PORT" >"$CLIENT_OUT" 2>&1 </dev/null
CLIENT_RC=$?
wait $HOST_PID
HOST_RC=$?
for p in a b; do WINEPREFIX="$WORK/prefix-$p" timeout 30 wineserver -k 2>/dev/null; done
echo "--- host (exit $HOST_RC)"; tr -d '\r' <"$HOST_OUT"
echo "--- client (exit $CLIENT_RC)"; tr -d '\r' <"$CLIENT_OUT"
[ $CLIENT_RC -eq 0 ] && [ $HOST_RC -eq 0 ] && grep -q '^DESTROYED' "$HOST_OUT"
