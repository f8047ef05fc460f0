#!/bin/bash
# A campaign's troop pool placed under Xvfb, by keys and clicks only. The test's own campaign is the
# data set's, with its first map cut to one turn that the person (blue) wins at the limit: played from
# the menus through its briefing, won, its debriefing and result read; on the second map the deployment
# window opens with the survivors: one troop placed by hand on a deployment hex of the map, the rest
# automatically, and the game started.
#   campaign_pool_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

DEPLOY=class:VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME
RESULT="戦果報告"
DEBRIEFING="デブリーフィング"
MAPS="$(cd "$(dirname "$0")/../../../data/maps" && pwd)"

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # every question is answered yes

# The short campaign: the crossing ends at its first turn, a victory for blue, then the counter-attack.
SOURCE="$OUT/campaign_source"
rm -rf "$SOURCE"; mkdir -p "$SOURCE"
sed -e 's/^turn-limit [0-9]*$/turn-limit 1/' \
    -e '/^\[country 0\]$/,/^\[country 1\]$/ s/^victory 2 0 0 0 0$/victory 2 0 0 0 1/' \
    "$MAPS/scenario.txt" > "$SOURCE/short_crossing.txt"
grep -q '^turn-limit 1$' "$SOURCE/short_crossing.txt" || fail "the short map keeps its turn limit"
grep -q '^victory 2 0 0 0 1$' "$SOURCE/short_crossing.txt" || fail "the short map has no victory at its limit"
cp "$MAPS/campaign2.txt" "$SOURCE/"
sed 's/^map scenario.txt$/map short_crossing.txt/' "$MAPS/campaign.txt" > "$SOURCE/short_campaign.txt"
timeout 60 wine "$BIN/mapwrite.exe" "$(winepath -w "$SOURCE/short_campaign.txt")" \
  "$(winepath -w "$GAME/map/short_campaign.dxc")" >>"$OUT/game.log" 2>&1 || fail "the short campaign was not written"

# The counter "保有部隊数   n  配置部隊数   p/l": p.
placed() { text_of "$DEPLOY" 1015 | sed -n 's/.*配置部隊数 *\([0-9]*\)\/.*/\1/p'; }

launch_game
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1004                     # キャンペーン
click "新規ゲーム" 1018 item short_campaign.dxc
click "新規ゲーム" 1000
read_briefing
until=$((SECONDS + 60))
until [ "$(visible "$TOOL" 1015)" = 1 ] || [ "$(visible "$TOOL" 1016)" = 1 ]; do
  alive "the first map's start"
  [ "$SECONDS" -lt "$until" ] || fail "the first map's turn did not begin"
  sleep 0.5
done
[ "$(visible "$DEPLOY" 1020)" = 0 ] || fail "a deployment window opened for the first map"
expect_boxes "the first map's start"

# ---- the first map: one turn, won at the limit ----
if [ "$(visible "$TOOL" 1015)" = 1 ]; then
  click "$TOOL" 1015                        # 行動フェイズ終了
  wait_visible "$TOOL" 1016
fi
click "$TOOL" 1016                          # 生産フェイズ終了: ends the turn after the question
until=$((SECONDS + 180))
until timeout 20 wine "$GEOM" "$DEBRIEFING" 0 >/dev/null 2>&1 || timeout 20 wine "$GEOM" "$RESULT" 0 >/dev/null 2>&1; do
  alive "the first map's end"
  [ "$SECONDS" -lt "$until" ] || fail "the first map did not end at its turn limit"
  sleep 0.5
done
if timeout 20 wine "$GEOM" "$DEBRIEFING" 0 >/dev/null 2>&1; then
  shot debriefing
  read_pages "$DEBRIEFING" 1001 1002
fi
wait_window "$RESULT"
shot result
read_pages "$RESULT" 1001 1003
expect_boxes "the first map" "$END_TURN_QUESTION"

# ---- the second map: its briefing, then the pool ----
read_briefing
until=$((SECONDS + 60))
until [ "$(visible "$DEPLOY" 1020)" = 1 ]; do
  alive "the second map's start"
  [ "$SECONDS" -lt "$until" ] || fail "no deployment window opened for the second map"
  sleep 0.5
done
sleep 1
shot pool
[ "$(placed)" = 0 ] || fail "troops are placed before the player placed any: $(text_of "$DEPLOY" 1015)"

# By hand: a troop of the pool, then a deployment hex of the map that no window covers.
MAP_COLS=20
MAP_ROWS=20
covered=$(timeout 20 wine "$GEOM" "$MAP" 0 covered 1 "$MAP_COLS" "$MAP_ROWS" | tr -d '\r')
target=
for hex in "1 9" "2 9" "0 9" "1 8" "2 8" "0 8" "1 11" "2 11" "0 11" "1 12"; do
  echo "$covered" | grep -qx "$hex" && continue
  hex_at $hex >/dev/null 2>&1 || continue
  target=$hex
  break
done
[ -n "$target" ] || fail "every deployment hex is covered or out of view"
row=0
until [ "$(placed)" = 1 ]; do
  timeout 20 wine "$GEOM" "$DEPLOY" 1000 "$row" >/dev/null 2>&1 || fail "no troop of the pool could be placed by hand"
  click "$DEPLOY" 1000 "$row"
  click "$DEPLOY" 1016                      # 手動配置
  if [ "$(visible "$DEPLOY" 1020)" = 0 ]; then
    # shellcheck disable=SC2086
    click_hex $target
    until=$((SECONDS + 20))
    until [ "$(visible "$DEPLOY" 1020)" = 1 ]; do
      [ "$SECONDS" -lt "$until" ] || fail "the deployment window did not come back after the placement"
      sleep 0.3
    done
  fi
  row=$((row + 1))
done
shot placed_by_hand
expect_boxes "the placement by hand"

# Automatically: the rest of the pool.
click "$DEPLOY" 1017                        # 自動配置
sleep 1
[ "$(placed)" -gt 1 ] || fail "the automatic placement placed nothing: $(text_of "$DEPLOY" 1015)"
shot placed_automatically
take_boxes >/dev/null

click "$DEPLOY" 1020                        # ｹﾞｰﾑ開始
until=$((SECONDS + 60))
until [ "$(visible "$DEPLOY" 1020)" = 0 ] &&
      { [ "$(visible "$TOOL" 1015)" = 1 ] || [ "$(visible "$TOOL" 1016)" = 1 ]; }; do
  alive "the second map's start"
  [ "$SECONDS" -lt "$until" ] || fail "the second map's turn did not begin"
  sleep 0.5
done
shot second_map_running
take_boxes >/dev/null
end_game_unsaved "the campaign"
take_boxes >/dev/null
stop_game
