# Shared by the end-to-end scripts: a game folder of the test's own, the program started in it, and
# waits, clicks and texts through the geometry helper (wingeom), which asks the program's own windows.
source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/wine-env.sh"

# start_game <bin folder> <output folder>: sets BIN, OUT, GAME, GEOM and GAME_PID.
start_game() {
  prepare_game "$1" "$2"
  launch_game
}

# prepare_game <bin folder> <output folder>: a fresh game folder with the mode already chosen; sets
# BIN, OUT, GAME, GEOM and BOX_LOG (the boxes the program answered on its own, one a line).
prepare_game() {
  BIN=$(cd "$1" && pwd)
  mkdir -p "$2"
  OUT=$(cd "$2" && pwd)
  rm -f "$OUT"/*.png
  GAME="$OUT/game"
  rm -rf "$GAME"
  mkdir -p "$GAME"
  local entry
  # The data beside a copy of the program; the pictures are linked.
  for entry in "$BIN"/*; do
    case "$(basename "$entry")" in
      bmp|munit) ln -s "$entry" "$GAME/" ;;
      *.exe) [ "$(basename "$entry")" = hexwar.exe ] && cp "$entry" "$GAME/" ;;
      *.ini|*.bmp) ;;
      *) cp -r "$entry" "$GAME/" ;;
    esac
  done
  printf '[Environment]\r\nSimpleMode=0\r\n' > "$GAME/hexwar.ini"
  export QF_SCRIPTED_MESSAGEBOX=1
  BOX_LOG="$OUT/boxes.txt"
  rm -f "$BOX_LOG"
  QF_MESSAGEBOX_LOG=$(winepath -w "$BOX_LOG" 2>/dev/null)
  export QF_MESSAGEBOX_LOG
  export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../tools" && pwd)/asound-null.conf}
  GEOM="$BIN/wingeom.exe"
}

# launch_game [mode choice]: starts the program in the game folder and waits for the game screen. With
# "normal" or "simple" the program first asks the mode, and that button is clicked.
launch_game() {
  (cd "$GAME" && exec wine hexwar.exe </dev/null >>"$OUT/game.log" 2>&1) &
  GAME_PID=$!
  if [ -n "${1:-}" ]; then
    wait_window "設定確認"
    shot mode_choice
    if [ "$1" = simple ]; then click "設定確認" 1059; else click "設定確認" 1060; fi
    wait_window "設定確認" gone
  fi
  wait_window "Varnhold2.0DX"
  skip_title
  sleep 1
}

# The boxes the program answered since the last call, as UTF-8 lines; the log starts again empty.
take_boxes() {
  [ -f "$BOX_LOG" ] || return 0
  iconv -f CP932 -t UTF-8 "$BOX_LOG"
  rm -f "$BOX_LOG"
}

# The opening's title stands centred on the screen while the main window has no size: a click on it
# goes to the game screen.
skip_title() {
  local until=$((SECONDS + 30)) size screen
  screen=$(xdotool getdisplaygeometry 2>/dev/null || echo "1024 768")
  sleep 1
  shot title
  while [ "$SECONDS" -lt "$until" ]; do
    size=$(timeout 20 wine "$GEOM" "Varnhold2.0DX" 0 size | tr -d '\r') || true
    [ "${size%% *}" -gt 0 ] 2>/dev/null && return 0
    xdotool mousemove $((${screen%% *} / 2)) $((${screen##* } / 2)) click 1
    sleep 0.5
  done
  fail "the title did not lead to the game screen"
}

shot() { import -window root "$OUT/$1.png"; }

fail() {
  echo "FAIL: $*" >&2
  shot failure || true
  # The program's own close, so that no window of it stays on the display for the next suite.
  local title
  for title in "環境設定" "ブリーフィング" "新規ゲーム" "マップ設定一覧" "マップ設定変更" "ルール設定" "勝利条件設定" "名前を付けてｹﾞｰﾑを保存" "ゲーム再開" "生 産" class:VRH2DX_MAINWINDOW_CNAME; do
    timeout 20 wine "$GEOM" "$title" 0 close >/dev/null 2>&1 || true
  done
  sleep 2
  [ -n "${GAME_PID:-}" ] && kill "$GAME_PID" 2>/dev/null
  exit 1
}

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
# 1 when the item is shown, 0 when hidden or missing.
visible() { if timeout 20 wine "$GEOM" "$1" "$2" >/dev/null 2>&1; then echo 1; else echo 0; fi; }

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

stop_game() {
  # A box no step of the script expected fails the test (each step takes the boxes it expects).
  local boxes
  boxes=$(take_boxes)
  [ -z "$boxes" ] || fail "boxes no step expected: $boxes"
  # By its class: the main window's title names the game once one is open.
  timeout 20 wine "$GEOM" class:VRH2DX_MAINWINDOW_CNAME 0 close || true
  local i
  for i in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
  kill "$GAME_PID" 2>/dev/null || true
  rm -rf "$GAME"
  echo "PASS: screenshots in $OUT"
}
