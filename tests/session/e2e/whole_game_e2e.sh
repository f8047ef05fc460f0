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
source "$(dirname "$0")/e2e_play.sh"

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
settle_fight "the attack's film"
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
save_and_quit e2esave map_shot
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
