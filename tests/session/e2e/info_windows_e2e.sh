#!/bin/bash
# The information windows of a played game under Xvfb: a new game on the data set's small map, the
# person's turn ended and the computer's turn played; then the condition chart, the battle results sheet
# and the history window opened from the information menu by keys (a screenshot of each) and closed by
# the same commands.
#   info_windows_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

TOOL=class:VRHC_TOOLWINDOW_CNAME
PROGRESS=class:VRHCThinkProgressWindow
PICTURE=class:#32770

# info_command <menu key>: the information menu's command with that key.
info_command() {
  focus_main
  xdotool key alt+i; sleep 0.6; xdotool key "$1"; sleep 1
}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the question ending the turn is answered yes
launch_game
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
click "新規ゲーム" 1000
wait_window "マップ設定一覧"
click "マップ設定一覧" 1314          # 設定変更
wait_window "マップ設定変更"
click "マップ設定変更" 1395
wait_window "マップ設定変更" gone
wait_visible "$TOOL" 1015

# One round: the person ends both phases, the computer plays its turn.
click "$TOOL" 1015
wait_visible "$TOOL" 1016
click "$TOOL" 1016
until=$((SECONDS + 150))
until timeout 20 wine "$GEOM" "$PICTURE" 1000 >/dev/null 2>&1; do
  kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended during the computer's turn"
  [ "$SECONDS" -lt "$until" ] || fail "the computer's turn did not end"
  sleep 0.5
done
sleep 1
click "$PICTURE" 1000              # the income of round 2
wait_window "$PICTURE" gone
wait_visible "$TOOL" 1015
take_boxes >/dev/null

for window in o:状況表 p:戦果表 h:履歴; do
  key=${window%%:*}
  title=${window##*:}
  info_command "$key"
  wait_window "$title"
  sleep 1
  shot "info_$key"
  info_command "$key"
  wait_window "$title" gone
done

stop_game
