#!/bin/bash
# The computer player in the game runner on the medium map: two runs give the same state hash after
# every round; the game saved after round 10 and resumed reaches the same hashes in rounds 11..20 (the
# troops' standing orders and assignments travel in the save, and what the computer keeps only in
# memory is rebuilt the same way); and every country's production phases add troops to its starting 13.
source "$(dirname "$0")/../gamerunner/common.sh"

failed=0

run first --map medium.dxm --player computer --rounds 20 --save-at 10 "$(win "$WORK/round10.sav")"
run second --map medium.dxm --player computer --rounds 10
if [ "$(wc -l <"$WORK/first.rounds")" -ne 20 ]; then
  echo "FAIL: expected 20 round lines"
  cat "$WORK/first.out"
  exit 1
fi
head -n 10 "$WORK/first.rounds" >"$WORK/first-1-10"
expect_same "two computer runs of 10 rounds" "$WORK/first-1-10" "$WORK/second.rounds"

tail -n 10 "$WORK/first.rounds" >"$WORK/expected-11-20"
run resumed --load "$(win "$WORK/round10.sav")" --player computer --rounds 20
expect_same "computer run resumed after round 10" "$WORK/expected-11-20" "$WORK/resumed.rounds"

# "troops a b c d - ..." of round 10: each of the four countries has produced.
troops=$(sed -n 's/.*troops \([0-9 -]*\), buildings.*/\1/p' "$WORK/first-1-10" | tail -n 1)
for count in $(echo "$troops" | cut -d' ' -f1-4); do
  if [ "$count" -le 13 ]; then
    echo "FAIL: a computer country ends round 10 with $count troops (13 at the start): $troops"
    failed=1
  fi
done

[ $failed -eq 0 ] && echo "the computer runs agree: $(tail -n 1 "$WORK/first.rounds")"
exit $failed
