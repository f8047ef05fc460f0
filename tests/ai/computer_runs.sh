#!/bin/bash
# The computer player in the game runner on the medium map: two runs give the same state hash after
# every round; the game saved after round 10 and resumed reaches the same hashes in rounds 11..20 (the
# troops' standing orders and assignments travel in the save, and what the computer keeps only in
# memory is rebuilt the same way). The same 20 rounds are the soak: after every computer turn the
# runner's turn checks (ghost troops, funds, troops placed, orders of gone partners) report nothing, and
# the round summaries show every country moving, producing and attacking, and transports carrying
# ground troops. The small map's 20 rounds must pass the turn checks too.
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

run small --map small.dxm --player computer --rounds 20
for name in first second resumed small; do
  if grep -q '^check:' "$WORK/$name.out"; then
    echo "FAIL: the turn checks of the $name run report problems"
    grep '^check:' "$WORK/$name.out"
    failed=1
  fi
done

# "  actions: moved a b c d - ..., produced ..." summed over the 20 rounds: every country did each.
for kind in moved produced attacked; do
  sums=$(sed -n "s/.* $kind \([0-9 ]*\)[ ,-].*/\1/p" "$WORK/first.out" |
    awk '{for (i = 1; i <= 4; ++i) s[i] += $i} END {print s[1], s[2], s[3], s[4]}')
  for count in $sums; do
    if [ "$count" -eq 0 ]; then
      echo "FAIL: a computer country never $kind in 20 rounds: $kind $sums"
      failed=1
    fi
  done
  echo "$kind in 20 rounds: $sums"
done

# Transports carry ground troops somewhere on the map in those rounds.
carried=$(action_total first carried)
if [ "$carried" -eq 0 ]; then
  echo "FAIL: no ground troop was carried in 20 rounds"
  failed=1
fi
echo "ground troops carried in 20 rounds: $carried"

[ $failed -eq 0 ] && echo "the computer runs agree: $(tail -n 1 "$WORK/first.rounds")"
exit $failed
