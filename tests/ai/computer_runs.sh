#!/bin/bash
# The computer player in the game runner on the medium map: 10 computer rounds played twice give the
# same state hash after every round, and every country's production phases add troops to its
# starting 13.
source "$(dirname "$0")/../gamerunner/common.sh"

failed=0

run first --map medium.dxm --player computer --rounds 10
run second --map medium.dxm --player computer --rounds 10
if [ "$(wc -l <"$WORK/first.rounds")" -ne 10 ]; then
  echo "FAIL: expected 10 round lines"
  cat "$WORK/first.out"
  exit 1
fi
expect_same "two computer runs of 10 rounds" "$WORK/first.rounds" "$WORK/second.rounds"

# "troops a b c d - ..." of the last round: each of the four countries has produced.
troops=$(sed -n 's/.*troops \([0-9 -]*\), buildings.*/\1/p' "$WORK/first.rounds" | tail -n 1)
for count in $(echo "$troops" | cut -d' ' -f1-4); do
  if [ "$count" -le 13 ]; then
    echo "FAIL: a computer country ends round 10 with $count troops (13 at the start): $troops"
    failed=1
  fi
done

[ $failed -eq 0 ] && echo "the computer runs agree: $(tail -n 1 "$WORK/first.rounds")"
exit $failed
