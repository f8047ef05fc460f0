#!/bin/bash
# The developer's functions under Xvfb, by keys and clicks, with DREAMS_COME on: a new game on the data
# set's small map; the View menu's analysis-map popup opened, the occupation ratio chosen and seen on the
# map, then none again and the map as before; Shift with the rule information command opens the rule
# setting dialog on the running game's rules, whose OK changes them, as the dialog opened again shows.
#   developer_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

# analysis_mode <keys>: the View menu's last item (the analysis-map popup) opened, then the keys.
analysis_mode() {
  focus_main
  xdotool key alt+v; sleep 0.7
  xdotool key Up; sleep 0.3
  xdotool key Right; sleep 0.5
  shot "analysis_popup_$1"
  # shellcheck disable=SC2086
  xdotool key $2; sleep 1.5
  park
}

# rule_editor: Shift held while the information menu's rule item is chosen.
rule_editor() {
  focus_main
  xdotool key alt+i; sleep 0.6
  xdotool keydown shift; xdotool key r
  wait_window "ルール設定"
  xdotool keyup shift
  sleep 0.5
}

prepare_game "$1" "$2"
printf 'DREAMS_COME=TRUE\r\n' >> "$GAME/hexwar.ini"
launch_game
new_small_game

# ---- the analysis map ----
map_shot analysis_none
analysis_mode occupation "Down Down Return"      # 占領率
map_shot analysis_occupation
[ "$(differing_pixels analysis_none analysis_occupation)" -gt 100 ] || fail "the occupation ratio is not drawn"
analysis_mode none "Return"                      # なし
map_shot analysis_none_again
[ "$(differing_pixels analysis_none analysis_none_again)" -lt 20 ] || fail "mode 0 does not draw the map as before"
expect_boxes "the analysis map"

# ---- the running game's rules in the rule setting dialog ----
OPEN_INFORMATION_SHOWN=1100   # the radio "公開" of 陣営情報, on the first page
rule_editor
shot rule_editor
was=$(timeout 20 wine "$GEOM" "ルール設定" "$OPEN_INFORMATION_SHOWN" checked | tr -d '\r')
target=$OPEN_INFORMATION_SHOWN
[ "$was" = 1 ] && target=$((OPEN_INFORMATION_SHOWN - 1))
click "ルール設定" 1000                           # the preset list: カスタム keeps the values and frees them
xdotool key Home Return; sleep 0.5
click "ルール設定" "$target"
[ "$(timeout 20 wine "$GEOM" "ルール設定" "$target" checked | tr -d '\r')" = 1 ] || fail "the rule did not change in the dialog"
shot rule_edited
click "ルール設定" 1155                           # OK
wait_window "ルール設定" gone
rule_editor
shot rule_editor_again
[ "$(timeout 20 wine "$GEOM" "ルール設定" "$target" checked | tr -d '\r')" = 1 ] || fail "OK did not change the game's rules"
click "ルール設定" 1156                           # cancel
wait_window "ルール設定" gone
expect_boxes "the rule editor"

stop_game
