#!/bin/bash
# The information windows of a played game under Xvfb: a new game on the data set's small map, the
# person's turn ended and the computer's turn played; then the condition chart, the battle results sheet
# and the history window opened from the information menu by keys (a screenshot of each) and closed by
# the same commands.
#   info_windows_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

# info_command <menu key>: the information menu's command with that key.
info_command() {
  focus_main
  xdotool key alt+i; sleep 0.6; xdotool key "$1"; sleep 1
}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the question ending the turn is answered yes
launch_game
new_small_game

# One round: the person ends both phases, the computer plays its turn.
click "$TOOL" 1015
wait_visible "$TOOL" 1016
click "$TOOL" 1016
watch_computer_turn round2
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
