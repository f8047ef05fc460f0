#!/bin/bash
# The medium map played for 30 rounds twice gives the same state hash after every round; the game
# saved after round 10 and resumed reaches the same hashes in rounds 11..30, and so does the round
# autosave written at the start of round 11. Every round writes its autosave. The seed gives the game.
source "$(dirname "$0")/common.sh"

failed=0

run first --map medium.dxm --rounds 30 --save-at 10 "$(win "$WORK/round10.sav")"
run second --map medium.dxm --rounds 30
if [ "$(wc -l <"$WORK/first.rounds")" -ne 30 ]; then
  echo "FAIL: expected 30 round lines"
  cat "$WORK/first.out"
  exit 1
fi
expect_same "two runs of 30 rounds" "$WORK/first.rounds" "$WORK/second.rounds"
for round in $(seq -f %03g 1 30); do
  [ -s "$WORK/first/save/autosave/turn/start${round}turn.gxm" ] || { echo "FAIL: no autosave of round $round"; failed=1; }
done

tail -n 20 "$WORK/first.rounds" >"$WORK/expected-11-30"
run resumed --load "$(win "$WORK/round10.sav")" --rounds 30
expect_same "resumed after round 10" "$WORK/expected-11-30" "$WORK/resumed.rounds"
run autosave --load "$(win "$WORK/first/save/autosave/turn/start011turn.gxm")" --rounds 30
expect_same "resumed from the autosave of round 11" "$WORK/expected-11-30" "$WORK/autosave.rounds"

# The seed fills the random pool: the same seed plays the same computer game, another seed another.
run seed2 --map small.dxm --player computer --seed 2 --rounds 3
run seed2-again --map small.dxm --player computer --seed 2 --rounds 3
run seed3 --map small.dxm --player computer --seed 3 --rounds 3
expect_same "two runs with seed 2" "$WORK/seed2.rounds" "$WORK/seed2-again.rounds"
if [ "$(wc -l <"$WORK/seed2.rounds")" -ne 3 ] || cmp -s "$WORK/seed2.rounds" "$WORK/seed3.rounds" ||
  [ "$(sed -n 's/.*hash //p' "$WORK/seed2.rounds" | head -n 1)" = "$(sed -n 's/.*hash //p' "$WORK/seed3.rounds" | head -n 1)" ]; then
  echo "FAIL: seeds 2 and 3 played the same first round"
  cat "$WORK/seed2.rounds" "$WORK/seed3.rounds"
  failed=1
fi

[ $failed -eq 0 ] && echo "the runs agree: $(tail -n 1 "$WORK/first.rounds")"
exit $failed
