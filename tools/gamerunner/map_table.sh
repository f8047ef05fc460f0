#!/bin/bash
# Plays every map of the data set with the game runner: for each seed, each country in turn as the
# only computer player against sides that only end their phases, and one game computer against
# computer; then writes the table of the results.
#
#   tools/gamerunner/map_table.sh RUNNER OUT [SEEDS] [MAP...]
#
# RUNNER is the built gamerunner.exe, OUT a folder for the runs and the table (OUT/table.md), SEEDS the
# seeds per map (1..SEEDS, default 20), MAP the map files (default: every map and scenario of the data
# set; a campaign plays its maps in turn, its last map deciding). JOBS (default 4) games run at once.
# Each game has a time-out of TIMEOUT seconds (default 600).
# The exit status is 0 when every game ran to its end, whatever its outcome; run again into the same
# OUT, it plays only the games that have not ended there.
set -uo pipefail
RUNNER=$1
OUT=$2
SEEDS=${3:-20}
shift $(($# < 3 ? $# : 3))
MAPS=("$@")
[ ${#MAPS[@]} -gt 0 ] || MAPS=(small.dxm simple.dxm scenario.dxs campaign.dxc medium.dxm)
JOBS=${JOBS:-4}
TIMEOUT=${TIMEOUT:-600}
source "$(dirname "${BASH_SOURCE[0]}")/../wine-env.sh"
mkdir -p "$OUT"

# How the runner opens a map file: a campaign (.dxc) as a campaign, anything else as a map.
source_of() {   # map
  case $1 in *.dxc) echo --campaign ;; *) echo --map ;; esac
}
export -f source_of

# One game into OUT/NAME.out: map, seed, country (or "all" for computer against computer).
play_one() {
  local map=$1 seed=$2 side=$3 name="$1-$2-$3"
  # A game that ended in an earlier run into the same folder is kept.
  grep -q '^end: ' "$OUT/$name.out" 2>/dev/null && return
  local who=(--player computer)
  [ "$side" = all ] || who=(--computer "$side")
  mkdir -p "$OUT/$name"
  timeout "$TIMEOUT" wine "$RUNNER" "$(source_of "$map")" "$map" --seed "$seed" "${who[@]}" --out "$(winepath -w "$OUT/$name" 2>/dev/null)" \
    </dev/null 2>"$OUT/$name.err" | tr -d '\r' >"$OUT/$name.out"
  rm -rf "${OUT:?}/$name"
}
export -f play_one
export OUT RUNNER TIMEOUT

# The countries in play on a map: the fields of its first round line that are not "-".
countries_of() {   # map
  local line
  line=$(timeout "$TIMEOUT" wine "$RUNNER" "$(source_of "$1")" "$1" --rounds 1 </dev/null 2>/dev/null | tr -d '\r' | grep -m 1 '^round ')
  echo "$line" | sed 's/.*funds \([^,]*\),.*/\1/' | awk '{for (i = 1; i <= NF; ++i) if ($i != "-") printf "%d ", i - 1}'
}

declare -A SIDES
for map in "${MAPS[@]}"; do
  SIDES[$map]=$(countries_of "$map")
  [ -n "${SIDES[$map]}" ] || { echo "map_table: $map does not load" >&2; exit 1; }
done
for map in "${MAPS[@]}"; do
  for seed in $(seq 1 "$SEEDS"); do
    for side in ${SIDES[$map]} all; do
      echo "$map $seed $side"
    done
  done
done | xargs -P "$JOBS" -L 1 bash -c 'play_one "$0" "$1" "$2"'

# A country's sum of one kind of the "  actions:" lines of a run.
action_sum() {   # file, kind, country
  sed -n "s/.* $2 \([0-9 -]*\).*/\1/p" "$1" | awk -v c="$3" '{s += $(c + 1)} END {print s + 0}'
}

status=0
{
  echo "# The computer on the data set's maps"
  echo
  echo "$SEEDS seeds per map. Each row: the country the computer plays against sides that only end their"
  echo "phases; games won within the turn limit, and the means per game of the rounds played and of the"
  echo "computer's captures, attacks and troops produced. The last row of each map: computer against"
  echo "computer, the games decided."
  echo
  echo "| map | computer | games | wins | rounds | captures | attacks | produced |"
  echo "|---|---|---|---|---|---|---|---|"
  for map in "${MAPS[@]}"; do
    for side in ${SIDES[$map]} all; do
      games=0 wins=0 rounds=0 captures=0 attacks=0 produced=0 decided=0
      for seed in $(seq 1 "$SEEDS"); do
        file="$OUT/$map-$seed-$side.out"
        end=$(grep '^end: ' "$file" 2>/dev/null)
        if [ -z "$end" ]; then
          echo "map_table: $map seed $seed country $side did not end: $(tail -n 2 "$OUT/$map-$seed-$side.err" 2>/dev/null)" >&2
          status=1
          continue
        fi
        games=$((games + 1))
        rounds=$((rounds + $(echo "$end" | sed 's/.*, \([0-9]*\) rounds reported/\1/')))
        [[ "$end" =~ the\ game\ is\ decided ]] && decided=$((decided + 1))
        [ "$side" = all ] && continue
        grep -q "^winner: country $side$" "$file" && wins=$((wins + 1))
        captures=$((captures + $(action_sum "$file" captured "$side")))
        attacks=$((attacks + $(action_sum "$file" attacked "$side")))
        produced=$((produced + $(action_sum "$file" produced "$side")))
      done
      mean() { [ "$games" -gt 0 ] && awk -v s="$1" -v n="$games" 'BEGIN {printf "%.1f", s / n}' || echo -; }
      if [ "$side" = all ]; then
        echo "| $map | all | $games | $decided decided | $(mean $rounds) | | | |"
      else
        echo "| $map | $side | $games | $wins | $(mean $rounds) | $(mean $captures) | $(mean $attacks) | $(mean $produced) |"
      fi
    done
  done
} >"$OUT/table.md"
cat "$OUT/table.md"
exit $status
