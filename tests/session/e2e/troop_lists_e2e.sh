#!/bin/bash
# The troop list and the destroyed-troop list of a game in play under Xvfb: a new game on the data
# set's small map; both lists opened from the information menu and sorted by each of their columns
# (each clicked twice: ascending, then descending); a troop renamed and another disbanded through the
# real boxes; the troop list moved by its caption, closed, and found at that place after the program
# starts again.
#   troop_lists_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

TOOL=class:VRHC_TOOLWINDOW_CNAME
LIST="部隊表"
LOSSES="全滅部隊表"
RENAME=class:#32770

info_command() {
  focus_main
  xdotool key alt+i; sleep 0.6; xdotool key "$1"; sleep 1
}

new_game() {
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key n
  wait_window "新規ゲーム"
  click "新規ゲーム" 1018 item small.dxm
  click "新規ゲーム" 1000
  wait_window "マップ設定一覧"
  click "マップ設定一覧" 1314
  wait_window "マップ設定変更"
  click "マップ設定変更" 1395
  wait_window "マップ設定変更" gone
  wait_visible "$TOOL" 1015
}

# The count label reads "部隊数 n/limit": n.
deployed() { text_of "$LIST" 1015 | sed 's/^部隊数 *\([0-9]*\)\/.*/\1/'; }

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the disband question is answered yes
launch_game
new_game
take_boxes >/dev/null

info_command d
wait_window "$LOSSES"
for id in 1001 1002 1003 1004; do
  click "$LOSSES" "$id"
  click "$LOSSES" "$id"
done
shot destroyed_list_sorted
info_command d
wait_window "$LOSSES" gone

info_command t
wait_window "$LIST"
before=$(deployed)
[ "$before" -gt 1 ] 2>/dev/null || fail "the troop list counts no troops: '$(text_of "$LIST" 1015)'"
for id in $(seq 1001 1010); do
  [ "$(visible "$LIST" "$id")" = 1 ] || continue
  click "$LIST" "$id"
  click "$LIST" "$id"              # the same header again: descending
done
click "$LIST" 1001                 # by number, ascending
shot troop_list_sorted

# Rename the first troop; the box shows its new name when opened again.
click "$LIST" 1000 0
click "$LIST" 1012
wait_window "$RENAME"
xdotool key Home shift+End; xdotool type --delay 50 "Vanguard 1"; sleep 0.3
click "$RENAME" 1000
wait_window "$RENAME" gone
click "$LIST" 1000 0
click "$LIST" 1012
wait_window "$RENAME"
name=$(text_of "$RENAME" 1002)
[ "$name" = "Vanguard 1" ] || fail "the renamed troop is called '$name'"
click "$RENAME" 1001
wait_window "$RENAME" gone

# Disband the second troop after its question.
click "$LIST" 1000 1
click "$LIST" 1014
sleep 1
boxes=$(take_boxes)
echo "$boxes" | grep -q "部隊を解散します。" || fail "no disband question: $boxes"
after=$(deployed)
[ "$after" -eq $((before - 1)) ] || fail "after the disband $after troops of $before are counted"
shot troop_list_disbanded

# The troop list stays over the main window it belongs to.
owner=$(timeout 20 wine "$GEOM" "$LIST" 0 owner | tr -d '\r')
echo "troop list owner: $owner"
[ "${owner##*|}" = above ] || fail "the troop list lies below its owner: $owner"

# Move the troop list by its caption; closing it keeps its place for the next start.
read -r left top right bottom <<<"$(timeout 20 wine "$GEOM" "$LIST" 0 rect | tr -d '\r')"
xdotool mousemove $(((left + right) / 2)) $((top + 8)) mousedown 1
sleep 0.3
xdotool mousemove_relative --sync -- -40 30; sleep 0.3
xdotool mousemove_relative --sync -- -40 30; sleep 0.3
xdotool mouseup 1; sleep 0.5
moved=$(timeout 20 wine "$GEOM" "$LIST" 0 rect | tr -d '\r')
echo "troop list: at $left $top $right $bottom, moved to $moved"
[ "$moved" != "$left $top $right $bottom" ] || fail "the troop list did not move by its caption"
info_command t
wait_window "$LIST" gone
saved=$(tr -d '\r' <"$GAME/hexwar.ini" | sed -n 's/^VRHC_TROOPLISTWINDOW_CNAMEWindowPos\(Left\|Top\|Right\|Bottom\)=//p' | tr '\n' ' ')
[ "${saved% }" = "$moved" ] || fail "the troop list at $moved was saved as '$saved'"

# The next start: the same folder, a new game, the list opened where it was left.
timeout 20 wine "$GEOM" class:VRH2DX_MAINWINDOW_CNAME 0 close || true
wait_window "確認"
click "確認" 7                     # the game is not saved
for i in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end"
take_boxes >/dev/null
launch_game
new_game
take_boxes >/dev/null
info_command t
wait_window "$LIST"
shown=$(timeout 20 wine "$GEOM" "$LIST" 0 rect | tr -d '\r')
shot troop_list_restored
[ "$shown" = "$moved" ] || fail "the troop list left at $moved opened again at $shown"

stop_game
