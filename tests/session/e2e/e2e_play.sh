# Shared by the scripts that play a game on the data set's small map: the windows of the game screen,
# hexes placed through the map view's geometry, shots of hexes and of the map, the computer's turn
# watched, and the boxes of each step checked.
source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"

MAIN=class:VRH2DX_MAINWINDOW_CNAME
MAP=class:VRHC_MAPWINDOW_CNAME
COMMANDS=class:VRHC_TROOPCOMMANDWINDOW_CNAME
TOOL=class:VRHC_TOOLWINDOW_CNAME
PROGRESS=class:VRHCThinkProgressWindow
# The attack confirmation and the income dialog are picture dialogs without a title; only one is open.
PICTURE=class:#32770
END_TURN_QUESTION="message box: 確認: ターンを終了します。よろしいですか？"

# A map at the middle zoom (1), the view of a new game: the small map (20 x 20) unless the game's state
# said otherwise (plan_turn).
MAP_COLS=20
MAP_ROWS=20
hex_at() { timeout 20 wine "$GEOM" "$MAP" 0 hex "$1" "$2" 1 "$MAP_COLS" "$MAP_ROWS" | tr -d '\r'; }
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

# A new game on the small map from the menus, its conditions accepted as they are (with red-defends,
# RED plays defensively).
new_small_game() {
  xdotool key alt+f; sleep 0.5; xdotool key n
  choose_small_map
  if [ "${1:-}" = red-defends ]; then
    # RED's stance (its panel's second combo row) set to the second choice, defence, as a person may.
    click "マップ設定変更" 1180
    xdotool key Home Down Return; sleep 0.5
  fi
  click "マップ設定変更" 1395
  wait_window "マップ設定変更" gone
  wait_visible "$TOOL" 1015
  park
  expect_boxes "the new game"
}

# The small map chosen in the new-game dialog, up to the conditions dialog.
choose_small_map() {
  wait_window "新規ゲーム"
  # On a busy machine a click can come before the list takes it: while the dialog stays, the map is
  # chosen again, as a person would.
  local until=$((SECONDS + 45)) next=0
  until timeout 20 wine "$GEOM" "マップ設定変更" 1395 >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$next" ] && [ "$(visible "新規ゲーム" 1000)" = 1 ]; then
      click "新規ゲーム" 1018 item small.dxm
      click "新規ゲーム" 1000
      next=$((SECONDS + 10))
    fi
    # After a scenario the settings list comes first: its 設定変更 leads on.
    [ "$(visible "マップ設定一覧" 1314)" = 1 ] && click "マップ設定一覧" 1314
    [ "$SECONDS" -lt "$until" ] || fail "window 'マップ設定変更' not shown"
    sleep 0.3
  done
}

# plan_turn <round>: reads the person's (blue's) turn from the autosave the program wrote at its start;
# sets PLAN (the lines of e2estate) and the map's size. PLAN_SAVE and PLAN_COUNTRY name another file
# and country (a mail match writes no autosave).
plan_turn() {
  local save="${PLAN_SAVE:-$GAME/save/autosave/turn/start$(printf %03d "$1")turn_b.gxm}" until=$((SECONDS + 20))
  until [ -s "$save" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "no autosave at the start of round $1"
    sleep 0.5
  done
  # First the map's size, then again without the hexes that other windows cover.
  PLAN=$(cd "$GAME" && timeout 60 wine e2estate.exe "$(winepath -w "$save" 2>/dev/null)" plan "${PLAN_COUNTRY:-0}" | tr -d '\r') ||
    fail "the autosave of round $1 cannot be read"
  read -r MAP_COLS MAP_ROWS <<< "$(plan_line size)"
  timeout 20 wine "$GEOM" "$MAP" 0 covered 1 "$MAP_COLS" "$MAP_ROWS" | tr -d '\r' > "$GAME/hidden.txt" ||
    fail "the map's covered hexes are not known"
  PLAN=$(cd "$GAME" && timeout 60 wine e2estate.exe "$(winepath -w "$save" 2>/dev/null)" plan "${PLAN_COUNTRY:-0}" hidden.txt | tr -d '\r') ||
    fail "the autosave of round $1 cannot be read"
  echo "$PLAN" > "$OUT/plan_round$1.txt"
  if [ "${PRODUCTION_ORDERED:-0}" = 1 ] && [ "$(plan_line production)" -lt 1 ]; then
    fail "nothing was spent on the troop ordered in the production phase before round $1"
  fi
  PRODUCTION_ORDERED=0
}
plan_line() { echo "$PLAN" | sed -n "s/^$1 //p" | head -1; }

# The command window of the troop at hex 1 opened at hex 2 (the same hex: no move).
open_commands() {
  click_hex "$1" "$2"
  [ "$1 $2" = "$3 $4" ] || click_hex "$3" "$4"
  click_hex "$3" "$4"
  wait_window "$COMMANDS"
}

# Announcements (picture dialogs that close by themselves) may follow a fight: waits until only the
# main window's own windows are open.
settle() {
  local until=$((SECONDS + 20)) others
  while :; do
    others=$(timeout 20 wine "$GEOM" "$MAIN" 0 windows | tr -d '\r')
    [ -z "$others" ] && return 0
    [ "$SECONDS" -lt "$until" ] || fail "windows stay open after $1: $others"
    sleep 0.5
  done
}
# A fight is shown after the attacker's walk and the fight itself: waits for its window (the film's, or
# the panel's) to come, then for it to go.
settle_fight() {
  local until=$((SECONDS + 30))
  until [ -n "$(timeout 20 wine "$GEOM" "$MAIN" 0 windows | tr -d '\r')" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "no fight was shown after $1"
    sleep 0.3
  done
  settle "$1"
}

# play_person_turn <round>: the person's turn as described at the top of person_rounds_e2e.sh.
play_person_turn() {
  local n=$1 enemy attack move
  plan_turn "$n"
  park
  shot "round${n}_start"

  # A computer troop is only shown: a second click on it opens no command window.
  enemy=$(plan_line enemy)
  [ -n "$enemy" ] || fail "round $n: no computer troop in sight"
  # shellcheck disable=SC2086
  click_hex $enemy
  # shellcheck disable=SC2086
  click_hex $enemy
  sleep 0.5
  [ "$(visible "$COMMANDS" 0)" = 0 ] || fail "round $n: the computer's troop at $enemy was taken by a click"
  shot "round${n}_enemy_clicked"
  expect_boxes "round $n: the click on the computer's troop"

  # An own troop attacks.
  attack=$(plan_line attack)
  [ -n "$attack" ] || fail "round $n: no own troop can attack"
  read -r ac ar sc sr tc tr <<< "$attack"
  open_commands "$ac" "$ar" "$sc" "$sr"
  click "$COMMANDS" 1000              # 攻撃: the targets are marked
  wait_window "$COMMANDS" gone
  click_hex "$tc" "$tr"
  wait_window "$PICTURE"
  wait_visible "$PICTURE" 1001
  shot "round${n}_attack_confirmation"
  click "$PICTURE" 1000               # 決定
  wait_window "$PICTURE" gone
  park
  settle_fight "round $n's attack"
  alive "round $n's attack"
  expect_boxes "round $n: the attack"

  # Another own troop moves.
  move=$(plan_line move)
  [ -n "$move" ] || fail "round $n: no other own troop can move"
  read -r mc mr dc dr <<< "$move"
  hex_shot "round${n}_move_before" "$dc" "$dr"
  open_commands "$mc" "$mr" "$dc" "$dr"
  click "$COMMANDS" 1025              # 行動終了: move only
  wait_window "$COMMANDS" gone
  park
  hex_changes "round${n}_move" "$dc" "$dr" || fail "round $n: the troop did not arrive at $dc $dr"
  settle "round $n's move"
  expect_boxes "round $n: the move"

  # The action phase ends; in the first round (DOUBLE_CLICK_ROUND) by a double click, which must not
  # end the production too.
  if [ "$n" = "${DOUBLE_CLICK_ROUND:-1}" ]; then
    local at
    at=$(timeout 20 wine "$GEOM" "$TOOL" 1015 | tr -d '\r') || fail "no phase-end button"
    # shellcheck disable=SC2086
    xdotool mousemove $at click --repeat 2 --delay 120 1
    sleep 2
    [ "$(visible "$PROGRESS" 0)" = 0 ] || fail "the double click ended the whole turn"
  else
    click "$TOOL" 1015                # 行動フェイズ終了
  fi
  wait_visible "$TOOL" 1016
  [ "$(visible "$TOOL" 1015)" = 0 ] || fail "round $n: the action phase's button stays in the production phase"
  expect_boxes "round $n: the end of the action phase"

  # A troop is produced at the first own building that offers it.
  local place produced=0
  while read -r place; do
    [ -n "$place" ] || continue
    read -r fc fr <<< "$place"
    click_hex "$fc" "$fr"
    if wait_window_briefly "生 産"; then
      click "生 産" 1000 0            # the first weapon of the list
      shot "round${n}_production_dialog"
      click "生 産" 1013              # 生産
      wait_window "生 産" gone
      park
      produced=1
      break
    fi
    take_boxes >/dev/null
  done <<< "$(echo "$PLAN" | sed -n 's/^factory //p')"
  [ "$produced" = 1 ] || fail "round $n: no building offered production"
  expect_boxes "round $n: the production"
  # The order shows in the game's state at the start of the next turn (plan_turn).
  PRODUCTION_ORDERED=1
  shot "round${n}_produced"

  click "$TOOL" 1016                  # 生産フェイズ終了: ends the turn after the question
}

# Like wait_window, for a few seconds and without failing: 0 when the window came.
wait_window_briefly() {
  local until=$((SECONDS + 4))
  while [ "$SECONDS" -lt "$until" ]; do
    timeout 20 wine "$GEOM" "$1" 0 >/dev/null 2>&1 && return 0
    sleep 0.3
  done
  return 1
}

# save_and_quit <name>: saved under a new name from the File menu, then 終了; the program must end.
save_and_quit() {
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key a
  wait_window "名前を付けてｹﾞｰﾑを保存"
  xdotool type --delay 40 "$1"
  xdotool key Return
  wait_window "名前を付けてｹﾞｰﾑを保存" gone
  [ -s "$GAME/save/$1.gxm" ] || fail "the save was not written"
  [ "${2:-}" != map_shot ] || { park; map_shot saved; }
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key x    # 終了
  for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end on 終了"
  return 0
}
# The main window's title without a game.
idle_title() { [ "$(text_of "$MAIN" 0)" = "Varnhold2.0DX" ]; }
# end_game_unsaved <what>: ｹﾞｰﾑ終了 from the file menu, not saved, until no game is left.
end_game_unsaved() {
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key c   # ｹﾞｰﾑ終了
  wait_window "確認"
  click "確認" 7                               # not saved
  local until=$((SECONDS + 30))
  until idle_title; do
    [ "$SECONDS" -lt "$until" ] || fail "$1 did not end on ｹﾞｰﾑ終了"
    sleep 0.5
  done
}

# read_pages <title> <next id> <close id>: the pages of a paged window in turn, its close clicked once.
read_pages() {
  local until=$((SECONDS + 60))
  until [ "$(visible "$1" "$3")" = 1 ]; do
    [ "$SECONDS" -lt "$until" ] || fail "'$1' showed no last page"
    [ "$(visible "$1" "$2")" = 1 ] && click "$1" "$2"
    sleep 0.5
  done
  click "$1" "$3"
  wait_window "$1" gone
}
# read_briefing: the briefing's pages until its start button.
read_briefing() {
  wait_window "ブリーフィング"
  local until=$((SECONDS + 60))
  while [ "$(visible "ブリーフィング" 0)" = 1 ]; do
    if [ "$(visible "ブリーフィング" 1002)" = 1 ]; then
      click "ブリーフィング" 1002           # start
    else
      click "ブリーフィング" 1001           # next page
    fi
    [ "$SECONDS" -lt "$until" ] || fail "the briefing did not lead on"
    sleep 0.5
  done
}
