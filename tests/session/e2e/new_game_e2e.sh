#!/bin/bash
# The program driven like a person under Xvfb: a new game on the data set's small map from the menu
# through the new-game and game-conditions dialogs to the map window, a look at the environment
# settings, saved under a new name, then resumed from the resume dialog with its preview. Click
# positions come from the program's own windows (wingeom). Screenshots go to the output folder.
#   new_game_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
start_game "$1" "$2"

# The menu: ﾌｧｲﾙ(&F), 新規ｹﾞｰﾑ(&N).
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
[ "$(text_of "新規ゲーム" 1005)" = "マップ名：演習場" ] || fail "the preview does not name the small map"
[ "$(text_of "新規ゲーム" 1015)" = "20x20" ] || fail "the preview does not give the size"
shot new_game_dialog
click "新規ゲーム" 1000              # ｹﾞｰﾑ開始
# The map's settings first, read-only; "設定変更" leads to the conditions.
wait_window "マップ設定一覧"
[ "$(text_of "マップ設定一覧" 1000)" = "マップ名：演習場" ] || fail "the map settings list does not name the map"
[ "$(text_of "マップ設定一覧" 1106)" = "USER" ] || fail "the map settings list does not show BLUE as the player"
shot map_setting_list
click "マップ設定一覧" 1314          # 設定変更
wait_window "マップ設定一覧" gone
wait_window "マップ設定変更"
shot game_conditions

# The rules of the game: custom rules (the first entry of the preset list), 陣営情報 turned over.
click "マップ設定変更" 1404          # ルール設定
wait_window "ルール設定"
click "ルール設定" 1000; xdotool key Home Return; sleep 0.5
if [ "$(timeout 20 wine "$GEOM" "ルール設定" 1099 checked | tr -d '\r')" = 1 ]; then OPEN_INFO=1; else OPEN_INFO=0; fi
click "ルール設定" $((1099 + OPEN_INFO))
shot rule_setting
click "ルール設定" 1155              # OK
wait_window "ルール設定" gone
# BLUE's victory conditions: defeat when the turn limit is passed.
click "マップ設定変更" 1405          # 勝利条件設定
wait_window "勝利条件設定"
click "勝利条件設定" 1018            # 敗北
shot victory_setting
click "勝利条件設定" 1000            # OK
wait_window "勝利条件設定" gone
click "マップ設定変更" 1395          # OK
wait_window "マップ設定変更" gone
sleep 2
shot map_window

# The game that started has those rules and conditions: the rule window and the victory window show them.
xdotool key alt+i; sleep 0.5; xdotool key r
wait_window "ルール情報"
[ "$(text_of "ルール情報" 1157)" = "カスタム" ] || fail "the rule window does not name custom rules"
[ "$(timeout 20 wine "$GEOM" "ルール情報" $((1099 + OPEN_INFO)) checked | tr -d '\r')" = 1 ] ||
  fail "the game's rules do not have 陣営情報 as set"
shot rule_window
click "ルール情報" 1155              # OK: the main window closes it
wait_window "ルール情報" gone
xdotool key alt+i; sleep 0.5; xdotool key v
wait_window "勝利条件確認"
[ "$(timeout 20 wine "$GEOM" "勝利条件確認" 1018 checked | tr -d '\r')" = 1 ] ||
  fail "the game's victory conditions do not have BLUE's defeat at the turn limit"
shot victory_window
click "勝利条件確認" 1001            # OK
wait_window "勝利条件確認" gone
xdotool mousemove "$(xdotool getdisplaygeometry | cut -d' ' -f1 | awk '{print int($1 / 2)}')" 8 click 1
sleep 0.5

# The environment settings: ﾌｧｲﾙ(&F), 環境設定(&E). Its face shows over the game; Cancel closes it.
xdotool key alt+f; sleep 0.5; xdotool key e
wait_window "環境設定"
sleep 2
shot environment_dialog
click "環境設定" 1001                # キャンセル
wait_window "環境設定" gone
# Under Wine the X keyboard focus leaves with a window that had a shape (the dialog's shadow); a click
# on the main window's caption gives the keys back, as a person would do.
xdotool mousemove "$(xdotool getdisplaygeometry | cut -d' ' -f1 | awk '{print int($1 / 2)}')" 8 click 1
sleep 0.5

# Save as: ﾌｧｲﾙ(&F), 名前を付けてｹﾞｰﾑ保存(&A).
xdotool key alt+f; sleep 0.5; xdotool key a
wait_window "名前を付けてｹﾞｰﾑを保存"
shot save_dialog
xdotool type --delay 40 e2esave
xdotool key Return
wait_window "名前を付けてｹﾞｰﾑを保存" gone
[ -s "$GAME/save/e2esave.gxm" ] || fail "the save was not written"

# Resume: ﾌｧｲﾙ(&F), ｹﾞｰﾑ再開(&O); the saved game is previewed, then resumed.
xdotool key alt+f; sleep 0.5; xdotool key o
wait_window "ゲーム再開"
click "ゲーム再開" 1018 item e2esave.gxm
[ "$(text_of "ゲーム再開" 1005)" = "マップ名：演習場" ] || fail "the resume preview does not name the map"
text_of "ゲーム再開" 1017 | grep -q "担　当：BLUE" || fail "the resume preview has no file information"
shot resume_dialog
click "ゲーム再開" 1000
wait_window "ゲーム再開" gone
sleep 1
shot resumed_game

stop_game
