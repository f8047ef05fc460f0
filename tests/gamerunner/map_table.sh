#!/bin/bash
# A small fixed sample of the maps' results table (tools/gamerunner/map_table.sh): two seeds on the
# small map and the simple map, each country in turn as the computer against sides that only end their
# phases. The computer wins every one of these games within the turn limit and captures buildings, and
# produces troops on the small map (the simple map has no production).
set -uo pipefail
RUNNER=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK"
JOBS=2 TIMEOUT=300 bash "$(dirname "$0")/../../tools/gamerunner/map_table.sh" "$RUNNER" "$WORK" 2 \
  small.dxm simple.dxm || { echo "FAIL: the table's games did not all end"; exit 1; }

failed=0
rows=0
while IFS='|' read -r _ map side games wins rounds captures attacks produced _; do
  map=${map// /} side=${side// /} games=${games// /} wins=${wins// /}
  [[ "$side" =~ ^[0-7]$ ]] || continue
  rows=$((rows + 1))
  [ "$games" = 2 ] && [ "$wins" = 2 ] || { echo "FAIL: $map, computer $side: $wins wins of $games"; failed=1; }
  [ "${captures// /}" != 0.0 ] || { echo "FAIL: $map, computer $side captured nothing"; failed=1; }
  if [ "$map" != simple.dxm ] && [ "${produced// /}" = 0.0 ]; then
    echo "FAIL: $map, computer $side produced nothing"
    failed=1
  fi
done <"$WORK/table.md"
[ "$rows" = 4 ] || { echo "FAIL: $rows rows of a computer country, expected 4"; failed=1; }
exit $failed
