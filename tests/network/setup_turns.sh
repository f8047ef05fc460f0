#!/bin/bash
# The setup turns between program instances in Wine prefixes of their own, over 127.0.0.1, first two
# and then three of them: each runs the real game-conditions dialog and takes one country in its
# turn, the host sets the rest and starts; every instance then holds byte-identical random pools and
# countries, production types, map header, rules and victory conditions. Every Wine run has a time-out.
set -uo pipefail
PEER=$1
WORK=${2:-$(dirname "$PEER")/setup-turns}
source "$(dirname "$0")/../../tools/wine-env.sh"
mkdir -p "$WORK"
ROLES="host c1 c2"
source "$(dirname "$0")/prefix_setup.sh"
for role in $ROLES; do prepare_prefix "$role" & done
wait
failed=0
fail() { echo "FAIL: $*"; failed=1; }

play() {   # number of clients
  local clients=$1
  local OUT="$WORK/out-$clients"
  rm -rf "$OUT"; mkdir -p "$OUT"
  local WOUT
  WOUT=$(winepath -w "$OUT" 2>/dev/null)
  run() {   # role, then the peer's arguments
    local role=$1; shift
    WINEPREFIX="$WORK/prefix-$role" timeout 200 wine "$PEER" "$@" >"$OUT/$role.out" 2>&1 </dev/null
  }
  run host host "$clients" "$WOUT" & local HOST=$!
  local port=
  for _ in $(seq 1 600); do
    port=$(tr -d '\r' <"$OUT/host.out" 2>/dev/null | sed -n 's/^PORT \([0-9]*\).*/\1/p' | head -1)
    [ -n "$port" ] && break
    kill -0 $HOST 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$port" ]; then fail "$clients: the host did not open a session"; cat "$OUT/host.out"; return; fi
  local pids=() names=()
  for i in $(seq 1 "$clients"); do
    run "c$i" client "$port" "$WOUT" "c$i" & pids+=($!); names+=("c$i")
  done
  local rcs=()
  for pid in "${pids[@]}"; do wait "$pid"; rcs+=($?); done
  wait $HOST; local HOST_RC=$?
  for role in host "${names[@]}"; do
    echo "--- $clients clients: $role"; tr -d '\r' <"$OUT/$role.out" | grep -v '^ \|^$' | head -20
  done
  [ $HOST_RC -eq 0 ] || fail "$clients: the host ended with $HOST_RC"
  for i in "${!names[@]}"; do [ "${rcs[$i]}" -eq 0 ] || fail "$clients: ${names[$i]} ended with ${rcs[$i]}"; done
  tr -d '\r' <"$OUT/host.out" | grep -q '^FINAL-OK 1 1$' || fail "$clients: the host's first final OK did not keep the dialog open for the start"
  # The host's user weapon travelled: every machine holds the carried copy its production type names.
  local carried
  carried=$(tr -d '\r' <"$OUT/host.out" | grep '^CARRIED ' | sort)
  tr -d '\r' <"$OUT/host.out" | grep -q '^USER-WEAPON [1-9]' || fail "$clients: the host has no user weapon to carry"
  [ -n "$carried" ] || fail "$clients: the host's production type names no carried weapon"
  for role in host "${names[@]}"; do
    tr -d '\r' <"$OUT/$role.out" | grep -q '^PICKED ' || fail "$clients: $role took no country"
    [ "$(tr -d '\r' <"$OUT/$role.out" | grep '^CARRIED ' | sort)" = "$carried" ] || fail "$clients: $role does not hold the host's carried weapons"
    echo "$carried" | grep -q ' 0$' && fail "$clients: a carried weapon is missing on the host"
    tr -d '\r' <"$OUT/$role.out" | grep -q '^CARRIED .* 0$' && fail "$clients: $role lacks a carried weapon"
    tr -d '\r' <"$OUT/$role.out" | grep -q '^USER-LEFT 0 0$' || fail "$clients: $role's type still names the user weapon"
    [ -s "$OUT/$role-setup.bin" ] || { fail "$clients: $role wrote no setup"; continue; }
    [ "$role" = host ] && continue
    cmp "$OUT/host-setup.bin" "$OUT/$role-setup.bin" >"$OUT/cmp.txt" 2>&1 ||
      fail "$clients: $role's setup differs from the host's: $(cat "$OUT/cmp.txt") ($(cmp -l "$OUT/host-setup.bin" "$OUT/$role-setup.bin" | wc -l) bytes)"
  done
}

play 1
play 2
for role in $ROLES; do WINEPREFIX="$WORK/prefix-$role" timeout 30 wineserver -k 2>/dev/null; done
exit $failed
