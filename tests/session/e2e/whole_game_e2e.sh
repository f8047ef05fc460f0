#!/bin/bash
# A whole game played like a new player under Xvfb, by keys and clicks only: the first start asks the
# mode; a new game on the data set's small map (blue the person, red the computer); a troop moved; the
# fighter flown across the river to attack through the confirmation; a fighter produced at the
# airport; the turn ended and the computer's turn watched behind its progress window; saved; quit;
# started again, the save resumed and a further round played and saved over. What the game did is read
# only from the screen (hexes before and after, the windows that open) and from the save on disk (the
# resume preview). Every box the program answers on its own is logged; any but the expected question
# fails the test, as do a program that ends, a window that does not come and a wait that times out.
#   whole_game_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

MAIN=class:VRH2DX_MAINWINDOW_CNAME
MAP=class:VRHC_MAPWINDOW_CNAME
COMMANDS=class:VRHC_TROOPCOMMANDWINDOW_CNAME
TOOL=class:VRHC_TOOLWINDOW_CNAME
PROGRESS=class:VRHCThinkProgressWindow
# The attack confirmation and the income dialog are picture dialogs without a title; only one is open.
PICTURE=class:#32770
END_TURN_QUESTION="message box: 確認: ターンを終了します。よろしいですか？"

# The small map (20 x 20) at the middle zoom (1), the view of a new game.
hex_at() { timeout 20 wine "$GEOM" "$MAP" 0 hex "$1" "$2" 1 20 20 | tr -d '\r'; }
click_hex() {
  local at
  at=$(hex_at "$1" "$2") || fail "hex $1 $2 is not in the map's view"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
  sleep 0.7
}
# The pointer rests off the map, in the map window's lower right corner: no hover popup covers a hex.
park() {
  local centre size
  centre=$(timeout 20 wine "$GEOM" "$MAP" 0 | tr -d '\r') || fail "no map window"
  size=$(timeout 20 wine "$GEOM" "$MAP" 0 size | tr -d '\r')
  xdotool mousemove $((${centre% *} + ${size% *} / 2 - 12)) $((${centre#* } + ${size#* } / 2 - 12))
  sleep 1.5
}
# hex_shot <name> <col> <row>: the hex's cell as drawn now.
hex_shot() {
  local at
  at=$(hex_at "$2" "$3") || fail "hex $2 $3 is not in the map's view"
  import -window root -crop "32x32+$((${at% *} - 16))+$((${at#* } - 16))" "$OUT/hex_$1.png"
}
# hex_changes <name> <col> <row>: waits until the hex is drawn other than in the shot <name>_before.
hex_changes() {
  local until=$((SECONDS + 20))
  while [ "$SECONDS" -lt "$until" ]; do
    hex_shot "$1_after" "$2" "$3"
    [ "$(differing_pixels "hex_$1_before" "hex_$1_after")" -gt 20 ] 2>/dev/null && return 0
    sleep 0.5
  done
  return 1
}
# map_shot <name>: the map window's client area as drawn now.
map_shot() {
  local centre size
  centre=$(timeout 20 wine "$GEOM" "$MAP" 0 | tr -d '\r')
  size=$(timeout 20 wine "$GEOM" "$MAP" 0 size | tr -d '\r')
  import -window root -crop "${size% *}x${size#* }+$((${centre% *} - ${size% *} / 2))+$((${centre#* } - ${size#* } / 2))" \
    "$OUT/$1.png"
}
differing_pixels() {
  local pixels
  pixels=$(compare -metric AE "$OUT/$1.png" "$OUT/$2.png" null: 2>&1 || true)
  echo "${pixels%%.*}"
}
alive() { kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended during: $1"; }
# expect_boxes <step> [line]: the boxes answered since the last step are exactly the given one (or none).
expect_boxes() {
  local taken
  taken=$(take_boxes)
  [ "$taken" = "${2:-}" ] || fail "unexpected boxes during $1: ${taken:-none} (expected: ${2:-none})"
}
# No window of the program is open beside the main window (its child windows do not count).
no_other_windows() {
  local others
  others=$(timeout 20 wine "$GEOM" "$MAIN" 0 windows | tr -d '\r')
  [ -z "$others" ] || fail "unexpected windows after $1: $others"
}
wait_visible() {   # title, item id
  local until=$((SECONDS + 30))
  until [ "$(visible "$1" "$2")" = 1 ]; do
    [ "$SECONDS" -lt "$until" ] || fail "item $2 of '$1' not shown"
    sleep 0.3
  done
}
focus_main() {
  # Under Wine the X keyboard focus leaves with a shaped window (the unit command window): a click on
  # the main window's caption gives the keys back, as a person would do.
  xdotool mousemove "$(xdotool getdisplaygeometry | cut -d' ' -f1 | awk '{print int($1 / 2)}')" 8 click 1
  sleep 0.5
}
# The computer's turn: its progress window, then the income dialog of our next turn, closed with OK.
watch_computer_turn() {
  local until=$((SECONDS + 30))
  until timeout 20 wine "$GEOM" "$PROGRESS" 0 >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || fail "the computer's turn showed no progress window"
    sleep 0.1
  done
  shot "$1_computer_turn"
  until=$((SECONDS + 120))
  until timeout 20 wine "$GEOM" "$PICTURE" 1000 >/dev/null 2>&1; do
    alive "the computer's turn"
    [ "$SECONDS" -lt "$until" ] || fail "the computer's turn did not end"
    sleep 0.5
  done
  sleep 1
  # Not the defender's confirmation (its prompt): with the default settings the person is not asked.
  [ "$(visible "$PICTURE" 1007)" = 0 ] || fail "a confirmation opened during the computer's turn"
  shot "$1_income"
  [ "$(visible "$PROGRESS" 0)" = 0 ] || fail "the progress window stays after the computer's turn"
  click "$PICTURE" 1000
  wait_window "$PICTURE" gone
  wait_visible "$TOOL" 1015
  park
  shot "$1_next_turn"
}
# The resume dialog's preview of the save: its turn.
saved_turn() {
  xdotool key alt+f; sleep 0.5; xdotool key o
  wait_window "ゲーム再開"
  click "ゲーム再開" 1018 item e2esave.gxm
  text_of "ゲーム再開" 1017 | sed -n 's/^ターン：//p'
}

# ---- the first start: the mode question, then a new game ----
prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the one expected question, ending the turn, is answered yes
printf '[Environment]\r\n' > "$GAME/hexwar.ini"
launch_game normal
tr -d '\r' < "$GAME/hexwar.ini" | grep -qx 'SimpleMode=0' || fail "the mode choice was not stored"
expect_boxes "the start"

xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
shot new_game
click "新規ゲーム" 1000
wait_window "マップ設定一覧"
click "マップ設定一覧" 1314          # 設定変更
wait_window "マップ設定変更"
shot game_conditions
click "マップ設定変更" 1395
wait_window "マップ設定変更" gone
wait_visible "$TOOL" 1015
text_of "$MAIN" 0 | grep -q '\[演習場\]' || fail "the main window does not name the small map"
park
shot round1
expect_boxes "the new game"
no_other_windows "the new game"

# ---- round 1: the infantry at 5 9 walks to 7 9 ----
hex_shot move_from_before 5 9
hex_shot move_to_before 7 9
click_hex 5 9                       # select: its move range is marked
click_hex 7 9                       # the route's end
click_hex 7 9                       # again: the unit command window
wait_window "$COMMANDS"
shot move_commands
click "$COMMANDS" 1025              # 行動終了: move only
wait_window "$COMMANDS" gone
park
hex_changes move_from 5 9 || fail "the troop did not leave 5 9"
hex_changes move_to 7 9 || fail "the troop did not arrive at 7 9"
shot moved
alive "the move"
expect_boxes "the move"

# ---- the fighter housed at the airport (3 13) flies to 13 10 and attacks the infantry at 14 10 ----
hex_shot attack_stop_before 13 10
click_hex 3 13
click_hex 13 10
click_hex 13 10
wait_window "$COMMANDS"
click "$COMMANDS" 1000              # 攻撃: the targets are marked
wait_window "$COMMANDS" gone
click_hex 14 10
wait_window "$PICTURE"
wait_visible "$PICTURE" 1001
shot attack_confirmation
click "$PICTURE" 1000               # 決定
wait_window "$PICTURE" gone
park
hex_changes attack_stop 13 10 || fail "the fighter is not at 13 10 after its attack"
shot attacked
alive "the attack"
expect_boxes "the attack"

# ---- the production phase: a fighter at the emptied airport ----
click "$TOOL" 1015                  # 行動フェイズ終了
wait_visible "$TOOL" 1016
park
hex_shot airport_before 3 13
click_hex 3 13
wait_window "生 産"
click "生 産" 1000 0                # the first weapon of the list
shot production_dialog
click "生 産" 1013                  # 生産
wait_window "生 産" gone
park
hex_changes airport 3 13 || fail "no troop was produced at the airport"
shot produced
expect_boxes "the production"

# ---- the end of the turn and the computer's turn ----
click "$TOOL" 1016                  # 生産フェイズ終了: ends the turn after the question
watch_computer_turn round2
expect_boxes "the end of round 1" "$END_TURN_QUESTION"
no_other_windows "the computer's turn"

# ---- save, quit ----
focus_main
xdotool key alt+f; sleep 0.5; xdotool key a
wait_window "名前を付けてｹﾞｰﾑを保存"
xdotool type --delay 40 e2esave
xdotool key Return
wait_window "名前を付けてｹﾞｰﾑを保存" gone
[ -s "$GAME/save/e2esave.gxm" ] || fail "the save was not written"
park
map_shot saved
focus_main
xdotool key alt+f; sleep 0.5; xdotool key x    # 終了
for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end on 終了"
expect_boxes "the save and the end"

# ---- start again, resume the save ----
launch_game
[ "$(saved_turn)" = 2 ] || fail "the save's preview does not give round 2"
text_of "ゲーム再開" 1017 | grep -q "担　当：BLUE" || fail "the save's preview does not name the player's country"
shot resume_dialog
click "ゲーム再開" 1000
wait_window "ゲーム再開" gone
wait_visible "$TOOL" 1015
text_of "$MAIN" 0 | grep -q 'e2esave.gxm' || fail "the main window does not name the resumed save"
park
# The same map as when it was saved: the troops where they were, nothing lost.
until=$((SECONDS + 20))
until map_shot resumed && [ "$(differing_pixels saved resumed)" -lt 200 ] 2>/dev/null; do
  [ "$SECONDS" -lt "$until" ] || fail "the resumed map differs from the saved one"
  sleep 0.5
done
expect_boxes "the resume"
no_other_windows "the resume"

# ---- play on: the fighter made in round 1 flies to 5 15; the round ends; saved over ----
hex_shot resumed_move_before 5 15
click_hex 3 13
click_hex 5 15
click_hex 5 15
wait_window "$COMMANDS"
click "$COMMANDS" 1025
wait_window "$COMMANDS" gone
park
hex_changes resumed_move 5 15 || fail "the fighter made in round 1 did not fly after the resume"
click "$TOOL" 1015
wait_visible "$TOOL" 1016
click "$TOOL" 1016
watch_computer_turn round3
expect_boxes "the round after the resume" "$END_TURN_QUESTION"
no_other_windows "the computer's turn after the resume"
focus_main
xdotool key alt+f; sleep 0.5; xdotool key s    # 上書きでｹﾞｰﾑ保存
sleep 2
[ "$(saved_turn)" = 3 ] || fail "the save over the resumed game does not give round 3"
click "ゲーム再開" 1001
wait_window "ゲーム再開" gone
expect_boxes "the save over"
alive "the end"

stop_game
