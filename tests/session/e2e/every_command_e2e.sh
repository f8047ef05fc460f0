#!/bin/bash
# Every command of the main window walked under Xvfb, as a person reaches it: a new game on the data
# set's small map started from the menus; then each menu command, each tool-window button and each
# function key from the tables below, each checked to open what it names (the window found by its class
# or title, a screenshot of it kept) or to do what it names (the map or the screen drawn anew), and closed
# again; the computer's turn stopped and resumed and a delegation called back, each by its effect on the
# turn. The commands that end the game come last, then the ones a running game greys, then the end.
#   every_command_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

# One row a command: keys | expect | close | name
#   keys    xdotool keys after a click on the main window's caption ("alt+i w"), or tool:<button id>
#   expect  win:TEXT    a window whose "class|title" holds TEXT opens
#           hide:CLASS  the window of that class, shown now, is hidden
#           map         the map is drawn other than before
#           screen      the screen is drawn other than before
#           box:TEXT    a message box holding TEXT is shown (and answered by the script)
#           grey        nothing opens: the item is grey in this state
#           phase:ID    the tool window's button ID shows (the next phase)
#           quiet       nothing opens and no box is shown (the command has nothing to show here)
#   close   again (the same keys), close (the window's own close), click:ID (its button ID), esc, or -
#   name    the screenshot's name
IN_GAME=(
  "alt+i w|win:兵器一覧|again|weapon_list"
  "alt+i l|win:地形情報|again|land_list"
  "alt+i m|win:地形移動表|again|land_move_list"
  "alt+i a|win:地形回避表|again|land_avoid_list"
  "alt+i y|win:輸送可能地形|again|land_transport_list"
  "alt+i t|win:部隊表|again|troop_list"
  "alt+i d|win:全滅部隊表|again|destroyed_list"
  "alt+i c|win:陣営情報|again|country_info"
  "alt+i o|win:状況表|again|condition_info"
  "alt+i p|win:戦果表|again|battle_results"
  "alt+i h|win:履歴|again|history"
  "alt+i r|win:ルール情報|again|rule_info"
  "alt+i v|win:勝利条件|again|win_info"
  "alt+i b|grey|esc|briefing_grey_without_scenario"
  "alt+s t|screen|-|next_troop"
  "alt+s b|screen|-|next_building"
  "alt+w t|hide:VRHC_TOOLWINDOW_CNAME|again|tool_window"
  # The automatic-move window opens over the main window's caption, where the keys are given back to
  # the main window: it is closed by its own ×.
  "alt+w a|win:オート移動|close|auto_move"
  "alt+w c|grey|esc|chat_grey_without_network"
  "alt+v l|map|-|scale_large"
  "alt+v s|map|-|scale_small"
  "alt+v m|map|-|scale_middle"
  "alt+v v|grey|esc|sight_layers_grey_without_rule"
  "alt+v t|grey|esc|troop_layers_grey_without_rule"
  "alt+v h|grey|esc|supply_lines_grey_without_rule"
  "alt+v f|map|again|hex_frame"
  "alt+v b|map|again|borders"
  "alt+v p|map|again|terrain_labels"
  "alt+v w|map|again|win_labels"
  # The test's Wine has no HTML engine, so the shell cannot show the data set's help page: the program
  # says so, naming the page it found.
  "alt+h h|box:game\\help\\index.html|-|help"
  "alt+h s|box:インターネットに接続されていません。|-|web_page"
  "alt+h a|win:バージョン情報|close|version"
  "alt+f a|win:名前を付けてｹﾞｰﾑを保存|close|save_as"
  "alt+f s|grey|esc|overwrite_grey_before_a_save"
  "alt+f e|win:環境設定|close|environment"
  # Leaving a running game asks to save it first; キャンセル keeps the game (the commands' own first
  # dialogs are walked again without a game).
  "alt+f o|win:確認|click:2|resume_game_asks_to_save"
  "alt+f v|win:確認|click:2|network_game_asks_to_save"
  "alt+f l n|win:確認|click:2|mail_new_asks_to_save"
  "alt+f l i|win:ﾒｰﾙ送信設定|close|mail_addresses"
  "alt+f l d|grey|esc|mail_delete_grey_without_slots"
  "alt+f l s|grey|esc|mail_interrupt_grey_without_mail_game"
  "alt+f l r|grey|esc|mail_resume_grey_without_interrupted_game"
  # Every troop of a new game is full: the supply changes nothing to be seen and asks nothing.
  "alt+g a|quiet|-|supply_all"
  "alt+g c|win:#32770|close|change_player"
  "tool:1000|screen|-|tool_next_troop"
  "tool:1001|screen|-|tool_next_building"
  "tool:1002|win:部隊表|close|tool_troop_list"
  "tool:1003|win:陣営情報|close|tool_country_info"
  "tool:1004|win:状況表|close|tool_condition_info"
  "tool:1005|win:ルール情報|close|tool_rule_info"
  "tool:1009|win:兵器一覧|close|tool_weapon_list"
  "tool:1010|win:地形情報|close|tool_land_list"
  "tool:1006|map|-|tool_zoom_16"
  "tool:1008|map|-|tool_zoom_48"
  "tool:1007|map|-|tool_zoom_32"
  "tool:1011|map|again|tool_hex_frame"
  "tool:1012|map|again|tool_labels"
  "tool:1013|map|again|tool_borders"
  "F1|screen|-|key_f1_next_troop"
  "F8|win:部隊詳細情報|close|key_f8_troop_info"
  "F2|screen|-|key_f2_next_building"
  "F3|win:陣営情報|again|key_f3_country_info"
  "F5|hide:VRHC_TOOLWINDOW_CNAME|again|key_f5_tool"
  "F6|win:オート移動|close|key_f6_auto_move"
  "F7|win:部隊表|again|key_f7_troop_list"
  "F9|map|-|key_f9_next_scale"
  "F9|map|-|key_f9_next_scale_2"
  "F9|map|-|key_f9_next_scale_3"
  "F10|screen|-|key_f10_area_overlay"
  "F10|screen|-|key_f10_area_overlay_2"
  "F10|screen|-|key_f10_area_overlay_3"
  "F10|screen|-|key_f10_area_overlay_4"
  "F11|quiet|-|key_f11_without_interception_rule"
)
# The phase ends; the questions of the turn's end are answered no, so the game goes on.
ENDING=(
  "F12|phase:1016|-|key_f12_end_action_phase"
  "F12|box:ターンを終了します。よろしいですか？|-|key_f12_end_turn_asked"
  "tool:1016|box:ターンを終了します。よろしいですか？|-|tool_end_production_asked"
  "alt+g e|box:ターンを終了します。よろしいですか？|-|end_turn_asked"
  "alt+g s|box:降伏します。よろしいですか？|-|surrender_asked"
)
# After the computer's stop and the delegation called back: a new game over the running one, its
# question cancelled, and the game given up unsaved.
LEAVING=(
  "alt+f n|win:確認|click:2|new_game_over_running_asks_to_save"
  "alt+f c|win:確認|click:7|quit_game"
)
# Without a game: the commands a running game greys.
IDLE=(
  "alt+f o|win:ゲーム再開|close|resume_game"
  "alt+f v|win:ﾈｯﾄﾜｰｸ接続|close|network_game"
  "alt+f l n|win:メール対戦|close|mail_new"
  "alt+f l v|win:メール対戦|close|mail_resume_network"
  "alt+f l l|win:メール対戦|close|mail_load"
  "alt+f r|win:ルール作成|close|rule_list"
  "alt+f t|win:構成比率|close|composition"
  "alt+f p e|win:生産タイプ|close|production_type_edit"
  "alt+f p r|win:生産タイプ|close|production_type_read"
  "alt+f p w|win:生産タイプ|close|production_type_write"
  # Two items of the file menu share M, and Wine runs the first: the switch is reached by the arrows.
  "alt+f Up Up Return|box:ｼﾝﾌﾟﾙﾓｰﾄﾞへ切り替えを行います。|-|mode_switch_asked"
)

# A fault of a row is said in FAULT; the walk fails on it (or, with KEEP_GOING=1 for a look at all the
# rows, lists it in faults.txt and goes on).
FAULT=""
why() { FAULT="$ROW_NAME ($ROW_KEYS): $*"; return 1; }

press() {
  case "$1" in
    tool:*) click "$TOOL" "${1#tool:}" ;;
    *)
      focus_main
      local key first=1
      for key in $1; do
        xdotool key "$key"
        if [ "$first" = 1 ]; then sleep 0.7; first=0; else sleep 0.4; fi
      done
      sleep 0.5
      ;;
  esac
}

others() { timeout 20 wine "$GEOM" "$MAIN" 0 windows | tr -d '\r'; }
# The first window listed now that was not listed in $1 and holds $2.
new_window() {
  local line
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    grep -qxF -- "$line" <<< "$1" && continue
    case "$line" in *"$2"*) echo "$line"; return 0 ;; esac
  done <<< "$(others)"
  return 1
}
listed() { others | grep -qxF -- "$1"; }
# The floating information windows open beside the docked information panel, never over it.
FLOATING='^(weapon_list|land_list|land_move_list|land_avoid_list|land_transport_list|troop_list|destroyed_list|country_info|condition_info|battle_results|history|rule_info|win_info|tool_[a-z_]*_(list|info)|key_f[37]_[a-z_]*)$'
beside_panel() {
  local panel window
  panel=$(timeout 20 wine "$GEOM" class:VRHC_INFOPANELWINDOW_CNAME 0 rect | tr -d '\r') || { why "no information panel"; return 1; }
  window=$(timeout 20 wine "$GEOM" "${1#*|}" 0 rect | tr -d '\r') || { why "no rectangle of '$1'"; return 1; }
  read -r pl _ pr _ <<< "$panel"
  read -r wl _ wr _ <<< "$window"
  [ "$wl" -ge "$pr" ] || [ "$wr" -le "$pl" ] || { why "'$1' ($window) opens over the information panel ($panel)"; return 1; }
}
differs() { [ "$(differing_pixels "$1" "$2")" -gt 100 ] 2>/dev/null; }

# close_window <"class|title">: the window's own close (WM_CLOSE, the caption's ×).
close_window() {
  local title=${1#*|}
  [ -n "$title" ] || title="class:${1%%|*}"
  timeout 20 wine "$GEOM" "$title" 0 close >/dev/null 2>&1
}

# run_row <row>: one command, checked and closed again.
run_row() {
  local before line until boxes
  IFS='|' read -r ROW_KEYS expect close ROW_NAME <<< "$1"
  take_boxes >/dev/null
  # Without a game there is no map to park beside.
  [ "${NO_MAP:-0}" = 1 ] || { park; map_shot "cmd_${ROW_NAME}_map_before"; }
  before=$(others)
  shot "cmd_${ROW_NAME}_before"
  press "$ROW_KEYS"
  case "$expect" in
    win:*)
      until=$((SECONDS + 20))
      until line=$(new_window "$before" "${expect#win:}"); do
        [ "$SECONDS" -lt "$until" ] || { why "no window '${expect#win:}' opened (open: $(others | tr '\n' ';'))"; return 1; }
        sleep 0.4
      done
      echo "$ROW_NAME: $line" >> "$OUT/windows.txt"
      sleep 1.5
      shot "cmd_$ROW_NAME"
      if [[ "$ROW_NAME" =~ $FLOATING ]]; then beside_panel "$line" || return 1; fi
      case "$close" in
        again) press "$ROW_KEYS" ;;
        close) close_window "$line" || { why "'$line' cannot be closed"; return 1; } ;;
        esc) xdotool key Escape ;;
        click:*) click "${line#*|}" "${close#click:}" ;;
      esac
      until=$((SECONDS + 20))
      while listed "$line"; do
        [ "$SECONDS" -lt "$until" ] || { why "'$line' did not close by $close"; return 1; }
        sleep 0.4
      done
      ;;
    hide:*)
      sleep 1
      [ "$(visible "class:${expect#hide:}" 0)" = 0 ] || { why "${expect#hide:} still shown"; return 1; }
      shot "cmd_$ROW_NAME"
      press "$ROW_KEYS"
      sleep 1
      [ "$(visible "class:${expect#hide:}" 0)" = 1 ] || { why "${expect#hide:} not shown again"; return 1; }
      ;;
    map | screen)
      sleep 1.5
      park
      if [ "$expect" = map ]; then
        map_shot "cmd_$ROW_NAME"
        differs "cmd_${ROW_NAME}_map_before" "cmd_$ROW_NAME" || { why "the map did not change"; return 1; }
      else
        shot "cmd_$ROW_NAME"
        differs "cmd_${ROW_NAME}_before" "cmd_$ROW_NAME" || { why "the screen did not change"; return 1; }
      fi
      if [ "$close" = again ]; then
        press "$ROW_KEYS"
        sleep 1.5
        park
        map_shot "cmd_${ROW_NAME}_back"
        differs "cmd_$ROW_NAME" "cmd_${ROW_NAME}_back" || { why "the second time left the map as it was"; return 1; }
      fi
      ;;
    box:*)
      sleep 1
      boxes=$(take_boxes)
      echo "$ROW_NAME: ${boxes:-no box}" >> "$OUT/windows.txt"
      case "$boxes" in *"${expect#box:}"*) ;; *) why "no box '${expect#box:}' (boxes: ${boxes:-none})"; return 1 ;; esac
      ;;
    grey | quiet)
      sleep 1.5
      shot "cmd_$ROW_NAME"
      if [ "$expect" = grey ]; then xdotool key Escape; sleep 0.3; xdotool key Escape; sleep 0.3; fi
      [ "$(others)" = "$before" ] || { why "a window opened: $(others | tr '\n' ';')"; return 1; }
      boxes=$(take_boxes)
      [ -z "$boxes" ] || { why "boxes: $boxes"; return 1; }
      ;;
    phase:*)
      local until=$((SECONDS + 20))
      until [ "$(visible "$TOOL" "${expect#phase:}")" = 1 ]; do
        [ "$SECONDS" -lt "$until" ] || { why "the tool window's button ${expect#phase:} did not show"; return 1; }
        sleep 0.3
      done
      shot "cmd_$ROW_NAME"
      ;;
    *) why "unknown expectation $expect"; return 1 ;;
  esac
  sleep 0.5
}

# After a fault, with KEEP_GOING: every window the row left open is closed.
recover() {
  local line
  xdotool key Escape; sleep 0.3; xdotool key Escape; sleep 0.3
  while IFS= read -r line; do
    [ -n "$line" ] && close_window "$line" || true
  done <<< "$(others)"
  sleep 1
  take_boxes >/dev/null
}

walk() {
  local row
  for row in "$@"; do
    if ! run_row "$row"; then
      [ "${KEEP_GOING:-0}" = 1 ] || fail "$FAULT"
      echo "$FAULT" >> "$OUT/faults.txt"
      recover
    fi
    alive "$ROW_NAME"
  done
}

enabled() { timeout 20 wine "$GEOM" "$1" "$2" enabled 2>/dev/null | tr -d '\r'; }
# wait_enabled <title> <seconds> <id>...: the first of the items to take input, by its id.
wait_enabled() {
  local title=$1 until=$((SECONDS + $2)) id
  shift 2
  while [ "$SECONDS" -lt "$until" ]; do
    for id in "$@"; do
      [ "$(enabled "$title" "$id")" = 1 ] && { echo "$id"; return 0; }
    done
    sleep 0.5
  done
  return 1
}
game_menu() {
  focus_main
  xdotool key alt+g; sleep 0.7; xdotool key "$1"; sleep 1
}
# The person's turn ends without its question: 環境設定's ターン終了を表示 cleared, as a person may.
turn_end_unasked() {
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key e
  wait_window "環境設定"
  [ "$(timeout 20 wine "$GEOM" "環境設定" 1016 checked | tr -d '\r')" = 1 ] || fail "the turn's end is not asked before"
  click "環境設定" 1016
  click "環境設定" 1000
  wait_window "環境設定" gone
}
# The production phase the ending rows left is ended (unasked now), and the computer's turn that follows
# timed. In the person's next turn ﾀｰﾝ委任 and at once 委任解除: the computer gives the turn back before
# production, without asking whether the person produces. The person's end brings the computer's turn
# again: 停止 holds it longer than a whole computer's turn took, 再開 lets it end.
stop_resume_and_cancel_delegation() {
  local start normal held boxes phase
  turn_end_unasked
  ROW_NAME=computer_turn_timed
  wait_enabled "$TOOL" 10 1016 >/dev/null || fail "the production phase does not wait"
  start=$SECONDS
  click "$TOOL" 1016
  watch_computer_turn cmd_computer_turn_timed
  normal=$((SECONDS - start))
  take_boxes >/dev/null

  ROW_NAME=cancel_delegation
  focus_main
  xdotool key F4
  wait_window "$PROGRESS"
  game_menu p
  wait_window "$PROGRESS" gone
  shot cmd_cancel_delegation
  # The person's phase waits again; through the action phase's end when the computer had not ended it.
  phase=$(wait_enabled "$TOOL" 120 1015 1016) || fail "cancel delegation: no phase of the person waits"
  if [ "$phase" = 1015 ]; then
    click "$TOOL" 1015
    wait_enabled "$TOOL" 30 1016 >/dev/null || fail "cancel delegation: the production phase does not wait"
  fi
  # The computer's turn does not come by itself.
  sleep 3
  [ "$(visible "$PROGRESS" 0)" = 0 ] || fail "cancel delegation: the computer plays on"
  [ "$(enabled "$TOOL" 1016)" = 1 ] || fail "cancel delegation: the production phase does not wait"
  boxes=$(take_boxes)
  case "$boxes" in *部隊の生産指示*) fail "cancel delegation: the person was asked to hand over production" ;; esac

  ROW_NAME=stop
  click "$TOOL" 1016
  wait_window "$PROGRESS"
  game_menu p
  start=$SECONDS
  shot cmd_stop
  # Stopped: the progress window stays and no income dialog of the person's next turn comes.
  while [ $((SECONDS - start)) -le $((normal + 5)) ]; do
    [ "$(visible "$PICTURE" 1000)" = 0 ] || fail "stop: the computer's turn ended while stopped"
    [ "$(visible "$PROGRESS" 0)" = 1 ] || fail "stop: the progress window closed while stopped"
    sleep 1
  done
  held=$((SECONDS - start))
  echo "a whole computer's turn took ${normal}s; stop held one ${held}s" >> "$OUT/windows.txt"
  ROW_NAME=resume
  game_menu r
  watch_computer_turn cmd_resume
  take_boxes >/dev/null
}

prepare_game "$1" "$2"
launch_game
new_small_game
sleep 2
: > "$OUT/windows.txt"
rm -f "$OUT/faults.txt"
walk "${IN_GAME[@]}"
# F4: the computer plays the person's turn, then its own; the person's next turn comes with its income.
ROW_NAME=key_f4_delegate
focus_main
xdotool key F4
watch_computer_turn key_f4_delegate
take_boxes >/dev/null
walk "${ENDING[@]}"
stop_resume_and_cancel_delegation
walk "${LEAVING[@]}"
until=$((SECONDS + 30))
until idle_title; do
  [ "$SECONDS" -lt "$until" ] || fail "the game did not end on ｹﾞｰﾑ終了"
  sleep 0.5
done
NO_MAP=1
walk "${IDLE[@]}"
# Last, 終了: the program ends.
focus_main
xdotool key alt+f; sleep 0.5; xdotool key x
for _ in $(seq 1 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end on 終了"
expect_boxes "the end"
rm -rf "$GAME"
if [ -s "$OUT/faults.txt" ]; then cat "$OUT/faults.txt" >&2; exit 1; fi
echo "PASS: screenshots in $OUT"
