#!/bin/bash
# The window closed while the computer plays, once with each answer to the save question, under Xvfb:
# the question is owned by the main window and lies over it; Cancel lets the computer finish its turn
# by itself (no 再開 pressed); No ends the program after one question; Yes asks the save's name,
# writes it and ends the program.
#   close_during_computer_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

QUESTION="確認"
SAVE_AS="名前を付けてｹﾞｰﾑを保存"

# The person ends the turn at once; the computer's turn begins.
end_turn_at_once() {
  click "$TOOL" 1015
  wait_visible "$TOOL" 1016
  click "$TOOL" 1016
  local until=$((SECONDS + 30))
  until timeout 20 wine "$GEOM" "$PROGRESS" 0 >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || fail "the computer's turn showed no progress window"
    sleep 0.2
  done
  sleep 1
}
# Closes the main window as its close button does, and waits for the save question over it.
close_and_ask() {
  timeout 20 wine "$GEOM" "$MAIN" 0 close
  wait_window "$QUESTION"
  sleep 0.5
  shot "$1_question"
  local owner
  owner=$(timeout 20 wine "$GEOM" "$QUESTION" 0 owner | tr -d '\r') || fail "$1: the question has no owner"
  [ "$owner" = "VRH2DX_MAINWINDOW_CNAME|above" ] || fail "$1: the question is not over the main window: $owner"
}
program_ends() {
  local i
  for i in $(seq 1 100); do
    kill -0 "$GAME_PID" 2>/dev/null || return 0
    # Asked a second time: the close was taken as not answered.
    if [ "$i" -gt 5 ] && timeout 20 wine "$GEOM" "$QUESTION" 0 >/dev/null 2>&1; then
      shot "$1_asked_again"
      fail "$1: the save question was asked again"
    fi
    sleep 0.2
  done
  fail "$1: the program did not end"
}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the turn-end question is answered yes
launch_game
new_small_game

# ---- Cancel: the game goes on and the computer ends its turn by itself ----
end_turn_at_once
close_and_ask cancel
click "$QUESTION" 2                 # ｷｬﾝｾﾙ
wait_window "$QUESTION" gone
watch_computer_turn cancel
expect_boxes "the cancelled close" "$END_TURN_QUESTION"

# ---- No: the program ends after one question ----
end_turn_at_once
close_and_ask no
click "$QUESTION" 7                 # いいえ
program_ends no
expect_boxes "the close without saving" "$END_TURN_QUESTION"

# ---- Yes: the save's name is asked, the game saved and the program ends ----
launch_game
new_small_game
end_turn_at_once
close_and_ask yes
click "$QUESTION" 6                 # はい
wait_window "$SAVE_AS"
owner=$(timeout 20 wine "$GEOM" "$SAVE_AS" 0 owner | tr -d '\r') || fail "the save dialog has no owner"
[ "$owner" = "VRH2DX_MAINWINDOW_CNAME|above" ] || fail "the save dialog is not over the main window: $owner"
xdotool type --delay 40 e2eclosed
xdotool key Return
program_ends yes
[ -s "$GAME/save/e2eclosed.gxm" ] || fail "the game was not saved on the way out"
expect_boxes "the close with saving" "$END_TURN_QUESTION"
rm -rf "$GAME"
echo "PASS: screenshots in $OUT"
