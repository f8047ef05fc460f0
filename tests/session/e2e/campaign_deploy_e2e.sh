#!/bin/bash
# A campaign started from the menus under Xvfb, by keys and clicks only: its first map's briefing is
# read through and its first turn runs. The first map carries no troops over, so no deployment window
# opens for it; the game is then ended.
#   campaign_deploy_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

DEPLOY=class:VRHC_CAMPAIGNTROOPDEPLOYWINDOW_CNAME

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # every question is answered yes
launch_game

xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1004                 # キャンペーン
click "新規ゲーム" 1018 item campaign.dxc
click "新規ゲーム" 1000
read_briefing
until=$((SECONDS + 60))
until [ "$(visible "$TOOL" 1015)" = 1 ] || [ "$(visible "$TOOL" 1016)" = 1 ] ||
      timeout 20 wine "$GEOM" "$PROGRESS" 0 >/dev/null 2>&1; do
  [ "$SECONDS" -lt "$until" ] || fail "the campaign's first turn did not begin"
  alive "the campaign's first turn"
  sleep 0.5
done
[ "$(visible "$DEPLOY" 1020)" = 0 ] || fail "a deployment window opened for the first map's empty pool"
idle_title && fail "the campaign runs without its map's name in the title"
shot campaign_running
take_boxes > "$OUT/campaign_boxes.txt"
end_game_unsaved "the campaign"
take_boxes >/dev/null
stop_game
