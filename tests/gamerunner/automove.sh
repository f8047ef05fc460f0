#!/bin/bash
# A standing move order carried out by the runner over several turns on the medium map: troop 1,0
# moves in each of its country's action phases while the order stands, ends on the target hex when
# its last leg arrives there, and stays once the order is gone.
source "$(dirname "$0")/common.sh"
TARGET=36,20
run automove --map medium.dxm --rounds 6 --auto-move 1,0,$TARGET
cat "$WORK/automove.out"
mapfile -t troop < <(sed -n 's/^  troop 1,0 at \([0-9]*,[0-9]*\), fuel [0-9]*, \(.*\)$/\1 \2/p' "$WORK/automove.out")
[ ${#troop[@]} -eq 6 ] || { echo "FAIL: expected the troop after each of 6 rounds"; exit 1; }
previous=47,16
moving=0
arrived=
for index in "${!troop[@]}"; do
  read -r hex state <<<"${troop[$index]}"
  if [ -z "$arrived" ]; then
    [ "$hex" != "$previous" ] || { echo "FAIL: round $((index + 1)): no move while the order stood"; exit 1; }
    moving=$((moving + 1))
    if [ "$state" = "no order" ]; then
      [ "$hex" = "$TARGET" ] || { echo "FAIL: the order ended at $hex, not on $TARGET"; exit 1; }
      arrived=$((index + 1))
    fi
  else
    [ "$hex" = "$TARGET" ] && [ "$state" = "no order" ] || { echo "FAIL: round $((index + 1)): $hex, $state after arriving"; exit 1; }
  fi
  previous=$hex
done
[ -n "$arrived" ] || { echo "FAIL: the troop never arrived"; exit 1; }
[ "$moving" -ge 2 ] || { echo "FAIL: arrived in one turn; the order should take several"; exit 1; }
grep -q "^gamerunner: box" "$WORK/automove.err" && { echo "FAIL: a box was shown"; cat "$WORK/automove.err"; exit 1; }
echo "the order took $moving turns and ended on $TARGET"
