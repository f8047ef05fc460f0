#!/bin/bash
# My units under Xvfb, by keys and clicks only: a game on the small map limited to one turn, which the
# person (blue) wins at the limit; after the result window the registration dialog lists blue's
# troops, all of them are registered and the roster saved; a second game on the same map, where a
# production-phase click on an own building offers production or placement, and a roster unit is
# placed there through the deployment dialog.
#   my_units_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

# Like wait_window_briefly, for the window to go: 0 when it went.
wait_window_briefly_gone() {
  local until=$((SECONDS + 3))
  while [ "$SECONDS" -lt "$until" ]; do
    timeout 20 wine "$GEOM" "$1" 0 >/dev/null 2>&1 || return 0
    sleep 0.3
  done
  return 1
}

REGIST="マイ部隊登録"
PLACING="マイ部隊配置"
CHOOSER="生産・配置"
RESULT="戦果報告"

prepare_game "$1" "$2"
cp "$BIN/e2estate.exe" "$GAME/"
# The autosave at the start of each country's turn tells the script where the own buildings stand.
printf '[Environment]\r\nSimpleMode=0\r\nAutoSave=1\r\nAutoSaveCountry=1\r\n' > "$GAME/hexwar.ini"
export QF_SCRIPTED_MESSAGEBOX=6    # every question is answered yes
launch_game

# ---- the first game: one turn, blue wins at the turn limit ----
focus_main
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
click "新規ゲーム" 1000
until=$((SECONDS + 30))
until timeout 20 wine "$GEOM" "マップ設定変更" 1395 >/dev/null 2>&1; do
  [ "$(visible "マップ設定一覧" 1314)" = 1 ] && click "マップ設定一覧" 1314
  [ "$SECONDS" -lt "$until" ] || fail "window 'マップ設定変更' not shown"
  sleep 0.3
done
click "マップ設定変更" 1006                # ﾀｰﾝ制限
xdotool key End shift+Home; xdotool type --delay 50 "1"; sleep 0.3
click "マップ設定変更" 1405                # 勝利条件設定
wait_window "勝利条件設定"
click "勝利条件設定" 1017                  # the turn limit is a victory
click "勝利条件設定" 1000
wait_window "勝利条件設定" gone
click "マップ設定変更" 1395
wait_window "マップ設定変更" gone
wait_visible "$TOOL" 1015
park
expect_boxes "the first game's start"
click "$TOOL" 1015                          # 行動フェイズ終了
wait_visible "$TOOL" 1016
click "$TOOL" 1016                          # 生産フェイズ終了: ends the turn after the question
until=$((SECONDS + 180))
until timeout 20 wine "$GEOM" "$RESULT" 0 >/dev/null 2>&1; do
  alive "the first game's end"
  [ "$SECONDS" -lt "$until" ] || fail "the game did not end at its turn limit"
  sleep 0.5
done
shot result
read_pages "$RESULT" 1001 1003

# ---- the registration: every returning troop into the roster, saved ----
wait_window "$REGIST"
sleep 1
shot registration
troops=$(timeout 20 wine "$GEOM" "$REGIST" 1000 0 >/dev/null 2>&1 && echo yes || echo no)
[ "$troops" = yes ] || fail "the registration lists no returning troop"
click "$REGIST" 1000 0
xdotool key shift+End; sleep 0.5
click "$REGIST" 1019                        # 追加
shot registered
click "$REGIST" 1021                        # 保存, after its question
[ -s "$GAME/mytroop.dat" ] || fail "the roster was not saved"
click "$REGIST" 1020                        # 閉じる, after its question
wait_window "$REGIST" gone
boxes=$(take_boxes)
echo "$boxes" | grep -q "マイ部隊を保存します。" || fail "no save question: $boxes"
echo "$boxes" | grep -q "マイ部隊登録を終了します。" || fail "no closing question: $boxes"
until=$((SECONDS + 30))
until idle_title; do
  [ "$SECONDS" -lt "$until" ] || fail "the first game did not end"
  sleep 0.5
done

# ---- the second game: a roster unit placed at an own building in the production phase ----
rm -f "$GAME"/save/autosave/turn/*    # the first game's, so that the plan reads the second one's
new_small_game
plan_turn 1
click "$TOOL" 1015                          # 行動フェイズ終了
wait_visible "$TOOL" 1016
expect_boxes "the second game's action phase"
placed=0
while read -r place; do
  [ -n "$place" ] || continue
  read -r fc fr <<< "$place"
  hex_shot "roster_before" "$fc" "$fr"
  click_hex "$fc" "$fr"
  if wait_window_briefly "$CHOOSER"; then
    shot chooser
    click "$CHOOSER" 1001                   # 配置
    wait_window "$PLACING"
    shot placing
    for line in 0 1 2 3 4 5 6 7 8 9; do
      timeout 20 wine "$GEOM" "$PLACING" 1000 "$line" >/dev/null 2>&1 || break
      click "$PLACING" 1000 "$line"
      click "$PLACING" 1009                 # 配置
      if ! wait_window_briefly_gone "$PLACING"; then continue; fi
      placed=1
      break
    done
    [ "$(visible "$PLACING" 0)" = 1 ] && { click "$PLACING" 1010; placed=1; }
    wait_window "$PLACING" gone
    park
    break
  fi
  # Production only: its dialog is closed without producing.
  if timeout 20 wine "$GEOM" "生 産" 0 >/dev/null 2>&1; then
    timeout 20 wine "$GEOM" "生 産" 0 close >/dev/null 2>&1 || true
    wait_window "生 産" gone
  fi
  take_boxes >/dev/null
done <<< "$(echo "$PLAN" | sed -n 's/^factory //p')"
[ "$placed" = 1 ] || fail "no own building offered a roster unit"
hex_changes roster "$fc" "$fr" || fail "no roster unit stands at $fc $fr"
shot roster_placed
take_boxes >/dev/null
end_game_unsaved "the second game"
take_boxes >/dev/null
stop_game
