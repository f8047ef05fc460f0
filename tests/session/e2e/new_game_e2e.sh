#!/bin/bash
# The program driven like a person under Xvfb: a new game on the data set's small map from the menu
# through the new-game and game-conditions dialogs to the map window, saved under a new name, then
# resumed from the resume dialog with its preview. Click positions come from the program's own
# windows (wingeom). Screenshots go to the output folder.
#   new_game_e2e.sh <bin folder> <output folder>
set -euo pipefail
BIN=$(cd "$1" && pwd)
source "$(dirname "$0")/../../../tools/wine-env.sh"
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
rm -f "$OUT"/*.png
GAME="$OUT/game"
rm -rf "$GAME"
mkdir -p "$GAME"
# A game folder of the test's own: the data beside a copy of the program, the pictures linked.
for entry in "$BIN"/*; do
  case "$(basename "$entry")" in
    bmp|munit) ln -s "$entry" "$GAME/" ;;
    *.exe) [ "$(basename "$entry")" = hexwar.exe ] && cp "$entry" "$GAME/" ;;
    *) cp -r "$entry" "$GAME/" ;;
  esac
done
printf '[Environment]\r\nSimpleMode=0\r\n' > "$GAME/hexwar.ini"
export QF_SCRIPTED_MESSAGEBOX=1

GEOM="$BIN/wingeom.exe"
fail() {
  echo "FAIL: $*" >&2
  shot failure || true
  # The program's own close, so that no window of it stays on the display for the next suite.
  local title
  for title in "新規ゲーム" "マップ設定変更" "名前を付けてｹﾞｰﾑを保存" "ゲーム再開" "Varnhold2.0DX"; do
    timeout 20 wine "$GEOM" "$title" 0 close >/dev/null 2>&1 || true
  done
  sleep 2
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  exit 1
}
shot() { import -window root "$OUT/$1.png"; }
# Waits until the window with this title is visible (or, with "gone", until it is not).
wait_window() {
  local title=$1 state=${2:-shown} until=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$until" ]; do
    if timeout 20 wine "$GEOM" "$title" 0 >/dev/null 2>&1; then
      [ "$state" = shown ] && return 0
    else
      [ "$state" = gone ] && return 0
    fi
    sleep 0.2
  done
  fail "window '$title' not $state"
}
click() {   # title, item id [, list index | item <text>]
  local at
  at=$(timeout 20 wine "$GEOM" "$@") || fail "no item $2 in '$1'"
  # shellcheck disable=SC2086
  xdotool mousemove $at click 1
  sleep 0.5
}
text_of() { timeout 20 wine "$GEOM" "$1" "$2" text | tr -d '\r'; }

cd "$GAME"
wine hexwar.exe </dev/null >"$OUT/game.log" 2>&1 &
GAME_PID=$!
wait_window "Varnhold2.0DX"
sleep 1

# The menu: ﾌｧｲﾙ(&F), 新規ｹﾞｰﾑ(&N).
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
[ "$(text_of "新規ゲーム" 1005)" = "マップ名：演習場" ] || fail "the preview does not name the small map"
[ "$(text_of "新規ゲーム" 1015)" = "20x20" ] || fail "the preview does not give the size"
shot new_game_dialog
click "新規ゲーム" 1000              # ｹﾞｰﾑ開始
wait_window "マップ設定変更"
shot game_conditions
click "マップ設定変更" 1395          # OK
wait_window "マップ設定変更" gone
sleep 2
shot map_window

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

timeout 20 wine "$GEOM" "Varnhold2.0DX" 0 close || true
for _ in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
kill "$GAME_PID" 2>/dev/null || true
rm -rf "$GAME"
echo "PASS: screenshots in $OUT"
