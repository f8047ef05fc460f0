#!/bin/bash
# A network game of two program instances, each in a Wine prefix of its own, over 127.0.0.1: the host
# plays the medium map's first country and the computer countries, the joining player the second
# country, each through its computer player, and every action reaches the other by the session. After
# three rounds both save: the two saves hold the same bytes, and nothing either received was refused.
source "$(dirname "$0")/common.sh"
# The prefixes live beside the work folder, which is made empty each run, and are kept between runs.
PREFIXES="$WORK-prefixes"
mkdir -p "$PREFIXES"
RUN_WORK=$WORK
WORK=$PREFIXES source "$(dirname "$0")/../network/prefixes.sh"
WORK=$RUN_WORK

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

ROUNDS=3
player() {   # name, prefix, arguments...
  local name=$1 prefix=$2
  shift 2
  WINEPREFIX="$PREFIXES/prefix-$prefix" timeout 400 wine "$RUNNER" --out "$(win "$WORK/$name")" --map medium.dxm \
    --player computer --rounds $ROUNDS --save-at $ROUNDS "$(win "$WORK/$name.sav")" "$@" \
    >"$WORK/$name.raw" 2>"$WORK/$name.err" </dev/null
}

player host a --net-host &
HOST_PID=$!
PORT=
for _ in $(seq 1 600); do
  [ -e "$WORK/host.raw" ] && PORT=$(tr -d '\r' <"$WORK/host.raw" | sed -n 's/^PORT \([0-9]*\)$/\1/p' | head -1)
  [ -n "$PORT" ] && break
  kill -0 $HOST_PID 2>/dev/null || break
  sleep 0.1
done
if [ -z "$PORT" ]; then
  echo "FAIL: the host did not open a session"
  cat "$WORK/host.raw" "$WORK/host.err"
  exit 1
fi
player joined b --net-join "127.0.0.1:$PORT"
JOINED_RC=$?
wait $HOST_PID
HOST_RC=$?
for name in host joined; do
  tr -d '\r' <"$WORK/$name.raw" >"$WORK/$name.out"
  echo "--- $name"; grep -v '^  ' "$WORK/$name.out" | head -20; head -20 "$WORK/$name.err"
done
[ $HOST_RC -eq 0 ] || fail "the host ended with $HOST_RC"
[ $JOINED_RC -eq 0 ] || fail "the joining player ended with $JOINED_RC"
for name in host joined; do
  [ "$(grep -c '^round ' "$WORK/$name.out")" -eq $ROUNDS ] || fail "$name: not $ROUNDS rounds"
  grep -q '^network: 0 actions refused$' "$WORK/$name.out" || fail "$name: actions refused"
  [ -s "$WORK/$name.sav" ] || fail "$name: no save"
done
# The game moved on: the first and the last round differ in funds, troops or buildings.
first=$(grep '^round 1:' "$WORK/host.out" | sed 's/, hash.*//; s/^round 1://')
last=$(grep "^round $ROUNDS:" "$WORK/host.out" | sed 's/, hash.*//; s/^round [0-9]*://')
[ "$first" != "$last" ] || fail "nothing changed in $ROUNDS rounds"
if ! cmp "$WORK/host.sav" "$WORK/joined.sav" >"$WORK/cmp.txt" 2>&1; then
  fail "the two players' saves differ: $(cat "$WORK/cmp.txt") ($(cmp -l "$WORK/host.sav" "$WORK/joined.sav" 2>/dev/null | wc -l) bytes)"
fi

for p in a b; do WINEPREFIX="$PREFIXES/prefix-$p" timeout 30 wineserver -k 2>/dev/null; done
[ $failed -eq 0 ] && echo "the two players' saves agree after $ROUNDS rounds"
exit $failed
