#!/bin/bash
# Games started and given up from the menus under Xvfb, by keys and clicks only: the data set's
# scenario through its briefing, until its first turn runs; and a surrender on the small map: the first
# ends the person's turn at once (no production phase), the second gives up the capital and the game
# ends. A campaign's start has its own script (campaign_deploy_e2e.sh).
#   person_menus_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

SURRENDER_QUESTION="message box: 確認: 降伏します。よろしいですか？"

# The game's end screens are closed one by one until no game is left.
close_end_screens() {
  local until=$((SECONDS + 90)) others step=0
  until idle_title; do
    [ "$SECONDS" -lt "$until" ] || fail "the game did not end after $1"
    others=$(timeout 20 wine "$GEOM" "$MAIN" 0 windows | tr -d '\r')
    if [ -n "$others" ]; then
      step=$((step + 1))
      shot "$1_end_screen$step"
      timeout 20 wine "$GEOM" "class:${others%%|*}" 0 close >/dev/null 2>&1 || true
    fi
    sleep 1
  done
}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # every question is answered yes
launch_game

# ---- the scenario: briefing, then its first turn ----
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1003                 # シナリオ
click "新規ゲーム" 1018 item scenario.dxs
click "新規ゲーム" 1000
wait_window "ブリーフィング"
click "ブリーフィング" 1001
sleep 0.5
click "ブリーフィング" 1001
sleep 0.5
click "ブリーフィング" 1002             # start
wait_window "ブリーフィング" gone
until=$((SECONDS + 60))
until [ "$(visible "$TOOL" 1015)" = 1 ] || [ "$(visible "$TOOL" 1016)" = 1 ] ||
      timeout 20 wine "$GEOM" "$PROGRESS" 0 >/dev/null 2>&1; do
  [ "$SECONDS" -lt "$until" ] || fail "the scenario's first turn did not begin"
  alive "the scenario's start"
  sleep 0.5
done
idle_title && fail "the scenario runs without its name in the title"
shot scenario_running
take_boxes > "$OUT/scenario_boxes.txt"
end_game_unsaved "the scenario"
take_boxes >> "$OUT/scenario_boxes.txt"

# ---- surrender on the small map ----
new_small_game
focus_main
xdotool key alt+g; sleep 0.5; xdotool key s    # 降伏
# The turn ends at once: no production phase, the computer plays.
until=$((SECONDS + 60))
until timeout 20 wine "$GEOM" "$PROGRESS" 0 >/dev/null 2>&1; do
  [ "$SECONDS" -lt "$until" ] || fail "the surrender did not end the turn (a production phase waits?)"
  sleep 0.3
done
shot surrendered_once
watch_computer_turn after_surrender
expect_boxes "the first surrender" "$SURRENDER_QUESTION"
# The second surrender gives up the capital: the country is out and, the only person's, the game ends.
focus_main
xdotool key alt+g; sleep 0.5; xdotool key s
close_end_screens second_surrender
boxes=$(take_boxes)
case "$boxes" in "$SURRENDER_QUESTION"*) ;; *) fail "the second surrender was not asked: $boxes" ;; esac
echo "$boxes" > "$OUT/end_boxes.txt"
alive "the end"
stop_game
