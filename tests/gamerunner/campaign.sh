#!/bin/bash
# The data set's two-map campaign played by the runner, each map cut to 3 rounds: the first map ends
# neither won nor lost, its branch leads to the second map, the five survivors of the campaign country
# (all but its headquarters) are placed from the pool before the second map's first turn and play it
# beside the map's own six troops. Country 0 has held its capital to the limit: it has won.
source "$(dirname "$0")/common.sh"
run campaign --campaign campaign.dxc --turn-limit 3
cat "$WORK/campaign.out"
expected='^round 1: map 1, funds [0-9]+ [0-9]+ - - - - - -, troops 6 6 .*
^round 2: map 1, .*
^round 3: map 1, .*
^campaign deployment: 5 of 5 pool troops placed$
^round 1: map 2, funds [0-9]+ [0-9]+ - - - - - -, troops 11 6 .*
^round 2: map 2, .*troops 11 6 .*
^round 3: map 2, .*troops 11 6 .*
^end: map 2, turn 4, the turn limit is reached, 6 rounds reported$
^winner: country 0$'
mapfile -t lines <"$WORK/campaign.out"
index=0
while IFS= read -r pattern; do
  if ! [[ "${lines[$index]:-}" =~ $pattern ]]; then
    echo "FAIL: line $((index + 1)) '${lines[$index]:-}' does not match '$pattern'"
    exit 1
  fi
  index=$((index + 1))
done <<<"$expected"
[ ${#lines[@]} -eq $index ] || { echo "FAIL: ${#lines[@]} lines, expected $index"; exit 1; }
echo "the campaign went on to its second map with the pool"
