#!/bin/bash
# Every map of the data set played computer against computer to a victory or the turn limit, with what
# the result window shows of the end: the statistics rows agree with the game's own counts, the graph
# pages have lines, and the evaluation is filled on a victory and blank otherwise. A game saved in the
# middle and resumed reaches the same end: the medium map at its turn limit, a map that ends in a
# decision, and the campaign saved on each of its two maps. The medium map's own limit of 120 rounds is
# cut to 8 to keep the run short; the others play to their own end. On the maps whose buildings can be
# reached over land (the simple map, the scenario, the campaign) the computer captures some.
source "$(dirname "$0")/common.sh"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# Checks the end and the result lines of one run.
check_result() {   # name
  local name=$1 out="$WORK/$1.out"
  local end result
  end=$(grep '^end: ' "$out")
  result=$(grep '^result: ' "$out")
  [[ "$end" =~ (the game is decided|the turn limit is reached) ]] || { fail "$name: the game did not end: $end"; return; }
  [[ "$result" =~ ^result:\ (victory|neither|defeat),\ country\ ([0-9]+),\ turn\ ([0-9]+)\ of\ ([0-9]+),\ score\ (-?[0-9]+),\ hash\ [0-9a-f]{16}$ ]] ||
    { fail "$name: no result line: $result"; return; }
  local outcome=${BASH_REMATCH[1]} turn=${BASH_REMATCH[3]} limit=${BASH_REMATCH[4]} score=${BASH_REMATCH[5]}
  # A game decided in the middle of a round reports that round too, with its actions.
  if [[ "$end" =~ the\ game\ is\ decided ]]; then
    local lastRound
    lastRound=$(tail -n 1 "$WORK/$name.rounds" | sed -n 's/^round \([0-9]*\):.*/\1/p')
    [ "$lastRound" = "$turn" ] || fail "$name: decided in round $turn, the last round line is round $lastRound"
  fi
  [ "$(grep -c '^  actions: ' "$out")" = "$(grep -c '^round ' "$out")" ] || fail "$name: a round without its actions line"
  # One row when the map begins and one for each round begun.
  local rows played=$((turn < limit ? turn : limit))
  rows=$(sed -n 's/^result rows: //p' "$out")
  [ "$rows" = $((played + 1)) ] || fail "$name: $rows statistics rows after $played rounds"

  local countries=0 line
  declare -A last=()
  while read -r line; do
    [[ "$line" =~ ^result\ country\ ([0-7]):\ buildings\ (-?[0-9]+)\ counted\ ([0-9]+),\ troops\ (-?[0-9]+)\ counted\ ([0-9]+),\ income\ (-?[0-9]+),\ value\ (-?[0-9]+),\ destroyed\ (-?[0-9]+),\ lost\ (-?[0-9]+),\ loss\ (-?[0-9]+)$ ]] ||
      { fail "$name: $line"; continue; }
    countries=$((countries + 1))
    local c=${BASH_REMATCH[1]}
    [ "${BASH_REMATCH[2]}" = "${BASH_REMATCH[3]}" ] || fail "$name: country $c: the statistics hold ${BASH_REMATCH[2]} buildings, the map ${BASH_REMATCH[3]}"
    [ "${BASH_REMATCH[4]}" = "${BASH_REMATCH[5]}" ] || fail "$name: country $c: the statistics hold ${BASH_REMATCH[4]} troops, the game ${BASH_REMATCH[5]}"
    # Graph page order: buildings, income, troops, value, destroyed, lost, loss.
    last[$c]="${BASH_REMATCH[2]} ${BASH_REMATCH[6]} ${BASH_REMATCH[4]} ${BASH_REMATCH[7]} ${BASH_REMATCH[8]} ${BASH_REMATCH[9]} ${BASH_REMATCH[10]}"
  done < <(grep '^result country ' "$out")
  [ "$countries" -ge 2 ] || fail "$name: statistics for $countries countries"

  local page maximum top lines
  while read -r page maximum top lines; do
    [ "$top" -ge "$maximum" ] || fail "$name: graph $page: the axis ends at $top below the maximum $maximum"
    for c in "${!last[@]}"; do
      local figures=(${last[$c]})
      [ "${figures[$((page - 1))]}" -le "$maximum" ] || fail "$name: graph $page: country $c's ${figures[$((page - 1))]} above the maximum $maximum"
    done
    # The standing figures (pages 1..4) are never all 0; the counted ones draw lines once one is above 0.
    if [ "$page" -le 4 ] || [ "$maximum" -gt 0 ]; then
      [ "$maximum" -gt 0 ] && [ "$lines" -gt 0 ] || fail "$name: graph $page is empty (maximum $maximum, $lines lines)"
    fi
  done < <(sed -n 's/^result graph \([0-9]\): maximum \([0-9]*\), top \([0-9]*\), lines \([0-9]*\)$/\1 \2 \3 \4/p' "$out")
  [ "$(grep -c '^result graph ' "$out")" -eq 7 ] || fail "$name: not 7 graph pages"

  local evaluation
  evaluation=$(sed -n 's/^result evaluation: //p' "$out")
  if [ "$outcome" = victory ]; then
    [[ "$evaluation" =~ ^turns\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)%,\ funds\ ([0-9]+)\ ([0-9]+)\ (-?[0-9]+)\ (-?[0-9]+)%,\ strength\ ([0-9]+)\ ([0-9]+)\ (-?[0-9]+)\ (-?[0-9]+)%,\ buildings\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)%$ ]] ||
      { fail "$name: the evaluation of a victory is not filled: $evaluation"; return; }
    local e=("${BASH_REMATCH[@]}")
    [ "${e[1]}" = "$limit" ] && [ "${e[2]}" = "$played" ] && [ $((e[2] + e[3])) = "${e[1]}" ] || fail "$name: turns of the evaluation: $evaluation"
    [ $((e[5] - e[6])) = "${e[7]}" ] || fail "$name: funds kept are not income less spending: $evaluation"
    [ $((e[14] + e[15])) = "${e[13]}" ] || fail "$name: buildings held and not held do not add up: $evaluation"
    [ "${e[9]}" -gt 0 ] || fail "$name: no starting strength: $evaluation"
    [ "$score" -ge 0 ] && [ "$score" -le 100 ] && [ $((score % 5)) = 0 ] || fail "$name: score $score"
  else
    [ "$evaluation" = "turns -1 -1 -1 -1%, funds -1 -1 -1 -1%, strength -1 -1 -1 -1%, buildings -1 -1 -1 -1%" ] &&
      [ "$score" = -1 ] || fail "$name: an evaluation without a victory: $evaluation, score $score"
  fi
  grep -q "^gamerunner: box" "$WORK/$name.err" && fail "$name: a box was shown: $(grep '^gamerunner: box' "$WORK/$name.err")"
  echo "$name: $(sed -n 's/^end: //p' "$out"); $outcome, score $score, $rows rows"
}

# A run resumed from a save reaches the first run's rounds after the save and its very end.
check_resumed() {   # first run, resumed run, map and round of the save
  local first=$1 resumed=$2 map=$3 saved=$4
  awk -v line="^round $saved: map $map," 'after { print } $0 ~ line { after = 1 }' "$WORK/$first.rounds" >"$WORK/$first.after"
  [ -s "$WORK/$first.after" ] || fail "$first: no rounds after round $saved of map $map"
  expect_same "$resumed: the rounds after the save" "$WORK/$first.after" "$WORK/$resumed.rounds"
  grep "^result" "$WORK/$first.out" >"$WORK/$first.result"
  grep "^result" "$WORK/$resumed.out" >"$WORK/$resumed.result"
  expect_same "$resumed: the end of the game" "$WORK/$first.result" "$WORK/$resumed.result"
  echo "$resumed: from round $saved of map $map to $(sed -n 's/.*\(hash [0-9a-f]*\)$/\1/p' "$WORK/$resumed.result")"
}

play() {   # name, arguments...
  local name=$1
  shift
  run "$name" --player computer --result "$@"
  check_result "$name"
}

play medium --map medium.dxm --turn-limit 8 --save-at 4 "$(win "$WORK/medium4.sav")"
play medium-resumed --load "$(win "$WORK/medium4.sav")"
check_resumed medium medium-resumed 1 4

decided=
for map in small.dxm simple.dxm scenario.dxs; do
  play "$map" --map "$map"
  rounds=$(sed -n 's/^end: .*the game is decided, \([0-9]*\) rounds reported$/\1/p' "$WORK/$map.out")
  [ -z "$decided" ] && [ -n "$rounds" ] && [ "$rounds" -ge 2 ] && decided="$map $((rounds / 2))"
done
play campaign --campaign campaign.dxc
grep -q '^end: map 2, ' "$WORK/campaign.out" || fail "the campaign did not reach its second map"
# The campaign saved in the middle of each map: the saving run plays as the first one did, and each
# save resumed goes on across the rest of the campaign to the same end.
first=$(grep -c '^round [0-9]*: map 1,' "$WORK/campaign.rounds")
second=$(grep -c '^round [0-9]*: map 2,' "$WORK/campaign.rounds")
if [ "$first" -ge 2 ] && [ "$second" -ge 2 ]; then
  play campaign-saving --campaign campaign.dxc --save-at "1:$((first / 2))" "$(win "$WORK/campaign1.sav")" \
    --save-at "2:$((second / 2))" "$(win "$WORK/campaign2.sav")"
  expect_same "campaign-saving: the rounds of the uninterrupted run" "$WORK/campaign.rounds" "$WORK/campaign-saving.rounds"
  play campaign-resumed-1 --load "$(win "$WORK/campaign1.sav")"
  check_resumed campaign-saving campaign-resumed-1 1 $((first / 2))
  play campaign-resumed-2 --load "$(win "$WORK/campaign2.sav")"
  check_resumed campaign-saving campaign-resumed-2 2 $((second / 2))
else
  fail "the campaign's maps lasted $first and $second rounds: too short to save in the middle of each"
fi

for name in simple.dxm scenario.dxs campaign; do
  count=$(action_total "$name" captured)
  [ "$count" -gt 0 ] || fail "$name: the computer captured no building"
  echo "$name: $count buildings captured"
done

if [ -n "$decided" ]; then
  read -r map saved <<<"$decided"
  play "$map-saving" --map "$map" --save-at "$saved" "$(win "$WORK/decided.sav")"
  play "$map-resumed" --load "$(win "$WORK/decided.sav")"
  check_resumed "$map-saving" "$map-resumed" 1 "$saved"
else
  echo "no map was decided after two rounds or more: the decided game's resume is not run"
fi

exit $failed
