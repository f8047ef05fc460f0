# Shared by the runs of the real program between instances in Wine prefixes, program folders and X
# displays of their own over 127.0.0.1: the instances started to the game screen, the connection
# dialog's steps, the setup turn that takes the own country, and the persons playing on by the tool
# window. The caller sets ROLES (every instance, the host first) and PLAYERS (those in the game).
#   source connect_helpers.sh <bin folder> <output folder>
set -uo pipefail
BIN=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-env.sh"
PREFIXES="$OUT-prefixes"
mkdir -p "$PREFIXES"
for role in $ROLES; do
  WINEPREFIX="$PREFIXES/prefix-$role" WINE_PREFIX_DIR="$PREFIXES/prefix-$role" bash -c \
    "source '$REPO_DIR/tools/wine-env.sh' && wine_prefix_ready" >"$OUT/prepare-$role.log" 2>&1 &
done
wait

declare -A DISP XPID GPID
CONNECT="ﾈｯﾄﾜｰｸ接続"
failed=0

cleanup() {
  local role
  for role in $ROLES; do
    [ -n "${GPID[$role]:-}" ] && kill "${GPID[$role]}" 2>/dev/null
    WINEPREFIX="$PREFIXES/prefix-$role" timeout 30 wineserver -k 2>/dev/null
    [ -n "${XPID[$role]:-}" ] && kill "${XPID[$role]}" 2>/dev/null
  done
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failed=1
}
# A step the rest depends on: the run ends here.
stop() {
  echo "FAIL: $*"
  for role in $ROLES; do shot "$role" "failure-$role"; done
  exit 1
}

on() {   # role, command...: run in the role's prefix and display
  local role=$1
  shift
  DISPLAY=${DISP[$role]} WINEPREFIX="$PREFIXES/prefix-$role" "$@"
}
geom() { local role=$1; shift; on "$role" timeout 20 wine "$BIN/wingeom.exe" "$@" 2>/dev/null | tr -d '\r'; }
shot() { on "$1" import -window root "$OUT/$2.png" 2>/dev/null; }
keys() { local role=$1; shift; on "$role" xdotool key "$@"; sleep 0.4; }
type_text() { on "$1" xdotool type --delay 40 "$2"; sleep 0.3; }
click() {   # role, title, item id [, list index | item <text>]
  local role=$1 at
  shift
  at=$(geom "$role" "$@") && [ -n "$at" ] || stop "$role: no item $2 in '$1'"
  # shellcheck disable=SC2086
  on "$role" xdotool mousemove $at click 1
  sleep 0.6
}
text_of() { geom "$1" "$2" "$3" text; }
# wait_for <seconds> <what> <command...>: polls the command until it succeeds.
wait_for() {
  local seconds=$1 what=$2 until
  shift 2
  until=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$until" ] || { echo "timed out: $what"; return 1; }
    sleep 0.3
  done
}
shown() { geom "$1" "$2" "${3:-0}" ${4:+"$4"} ${5:+"$5"} >/dev/null; }
gone() { ! shown "$@"; }
text_is() { [ "$(text_of "$1" "$2" "$3")" = "$4" ]; }
text_has() { text_of "$1" "$2" "$3" | grep -qF -- "$4"; }
boxes() { [ -f "$OUT/$1/boxes.txt" ] && iconv -f CP932 -t UTF-8 "$OUT/$1/boxes.txt"; }
box_seen() { boxes "$1" | grep -qF -- "$2"; }

# A free port for the session, TCP and UDP.
PORT=
for _ in $(seq 1 50); do
  candidate=$((20000 + RANDOM % 40000))
  ss -Htuln 2>/dev/null | awk '{print $5}' | grep -q ":$candidate\$" || { PORT=$candidate; break; }
done
[ -n "$PORT" ] || stop "no free port"

# Each instance: its own display and a program folder of its own (the data beside a copy of the
# program), set to the Winsock transport on the loopback address.
for role in $ROLES; do
  start_xvfb 24 || stop "no display for $role"
  DISP[$role]=$DISPLAY
  XPID[$role]=$XVFB_PID
  game="$OUT/$role/game"
  rm -rf "$OUT/$role"
  mkdir -p "$game"
  for entry in "$BIN"/*; do
    case "$(basename "$entry")" in
      bmp|munit) ln -s "$entry" "$game/" ;;
      *.exe) [ "$(basename "$entry")" = hexwar.exe ] && cp "$entry" "$game/" ;;
      *.ini|*.bmp) ;;
      *) cp -r "$entry" "$game/" ;;
    esac
  done
  printf '[Environment]\r\nSimpleMode=0\r\nNetworkWinsock=1\r\nNetworkAddress=127.0.0.1:%s\r\nNetworkPort=%s\r\nHostName=hexwar-%s\r\nPlayerName=%s\r\n' \
    "$PORT" "$PORT" "$PORT" "$role" >"$game/hexwar.ini"
done
unset DISPLAY
# The caller's preparation of the program folders before the instances start, if it has one.
declare -F prepare_folders >/dev/null && prepare_folders
export ALSA_CONFIG_PATH=${ALSA_CONFIG_PATH:-$REPO_DIR/tools/asound-null.conf}
# Every box is answered Yes (the refusal's question) and written to the instance's log.
export QF_SCRIPTED_MESSAGEBOX=6
for role in $ROLES; do
  (cd "$OUT/$role/game" && QF_MESSAGEBOX_LOG=$(on "$role" winepath -w "$OUT/$role/boxes.txt" 2>/dev/null) \
    on "$role" timeout "${GAME_TIMEOUT:-2400}" wine hexwar.exe </dev/null >"$OUT/$role/game.log" 2>&1) &
  GPID[$role]=$!
done
# The opening's title stands centred while the main window has no size: a click on it goes on.
for role in $ROLES; do
  wait_for 90 "$role: the main window" shown "$role" "Varnhold2.0DX" || stop "$role: no main window"
  until=$((SECONDS + 60))
  while :; do
    size=$(geom "$role" "Varnhold2.0DX" 0 size)
    [ "${size%% *}" -gt 0 ] 2>/dev/null && break
    [ "$SECONDS" -lt "$until" ] || stop "$role: the title did not lead to the game screen"
    on "$role" xdotool mousemove 512 384 click 1
    sleep 0.5
  done
done
sleep 1

# open_connection <role>: the file menu's network game, then the protocol step.
open_connection() {
  keys "$1" alt+f
  keys "$1" v
  wait_for 60 "$1: the connection dialog" shown "$1" "$CONNECT" || stop "$1: no connection dialog"
  wait_for 60 "$1: the protocol step" text_is "$1" "$CONNECT" 1018 "通信プロトコルを選択してください。" ||
    stop "$1: not at the protocol step ($(text_of "$1" "$CONNECT" 1018))"
  shown "$1" "$CONNECT" 1015 0 || stop "$1: no protocol listed"
  click "$1" "$CONNECT" 1022
  wait_for 60 "$1: the role step" text_is "$1" "$CONNECT" 1018 "ホスト側になるかクライアント側になるかを選択してください。" ||
    stop "$1: not at the role step"
}
# replace_text <role> <edit id> <text>: the edit emptied from its end and typed again.
replace_text() {
  click "$1" "$CONNECT" "$2"
  keys "$1" End
  on "$1" xdotool key --repeat 20 --delay 30 BackSpace
  [ -n "$3" ] && type_text "$1" "$3"
}

# The setup turns through the real conditions dialog: each participant takes its own country (the
# panel of its slot, its own entry listed first in its turn) and presses OK.
CONDITIONS="マップ設定変更"
take_own_country() {   # role, panel
  wait_for 60 "$1: its setup turn" text_is "$1" "$CONDITIONS" 1406 "条件設定を行ってください。" ||
    stop "$1: no setup turn ($(text_of "$1" "$CONDITIONS" 1406))"
  click "$1" "$CONDITIONS" $((1115 + $2))
  keys "$1" Home
  keys "$1" Return
  # The role of USER_TYPE_ROLE also takes the last production type listed, its own user type.
  if [ "$1" = "${USER_TYPE_ROLE:-}" ]; then
    click "$1" "$CONDITIONS" $((1131 + $2))
    keys "$1" End
    keys "$1" Return
    shot "$1" "$1-user-type"
  fi
  click "$1" "$CONDITIONS" 1395
}

# The game played on: each person ends its phases by the tool window's buttons and closes its income
# dialog, while the host's computer plays the other countries.
TOOL=class:VRHC_TOOLWINDOW_CNAME
INCOME=class:#32770
# A stuck machine's threads, for the log, before the run ends.
backtraces() {
  local role
  for role in $PLAYERS; do
    WINEPREFIX="$PREFIXES/prefix-$role" timeout 60 winedbg --command "bt all" >"$OUT/backtrace-$role.txt" 2>&1
  done
}
# try_click <role> <title> <item id>: a click on the item when it is shown; a button the game takes
# away between the look and the click is no failure.
try_click() {
  local at
  at=$(geom "$1" "$2" "$3") && [ -n "$at" ] || return 1
  # shellcheck disable=SC2086
  on "$1" xdotool mousemove $at click 1
  sleep 0.6
}
# written <file under each game folder>: every player's machine wrote it.
written() {
  local role
  for role in $PLAYERS; do [ -s "$OUT/$role/game/$1" ] || return 1; done
}
# play_until <what> <file under each game folder>: the persons play until every player's machine wrote
# the file.
play_until() {
  local until=$((SECONDS + 600)) role
  until written "$2"; do
    if [ "$SECONDS" -ge "$until" ]; then
      for role in $PLAYERS; do shot "$role" "stuck-$role"; done
      backtraces
      stop "$1 did not come on every machine"
    fi
    for role in $PLAYERS; do
      try_click "$role" "$INCOME" 1000
      try_click "$role" "$TOOL" 1015 || try_click "$role" "$TOOL" 1016
    done
    sleep 1
  done
  sleep 2
}

# join <role>: the client step, the host chosen from the list, the name typed.
join() {
  click "$1" "$CONNECT" 1014
  click "$1" "$CONNECT" 1022
  wait_for 60 "$1: the join step" text_is "$1" "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
    stop "$1: not at the join step"
  wait_for 60 "$1: the host listed" shown "$1" "$CONNECT" 1016 item "hexwar-$PORT" || stop "$1: the host is not listed"
  click "$1" "$CONNECT" 1016 item "hexwar-$PORT"
  replace_text "$1" 1017 "$2"
  click "$1" "$CONNECT" 1022
}

# set_up_and_start: the setup turns of every player in slot order, each taking the country of its own
# panel, the host first also cutting the game to TURN_LIMIT rounds; the host's first final OK keeps the
# dialog and the second starts; every machine's first round starts with the same saved bytes.
set_up_and_start() {
  local role panel=0
  wait_for 60 "host: its setup turn" text_is host "$CONDITIONS" 1406 "条件設定を行ってください。" ||
    stop "host: no setup turn ($(text_of host "$CONDITIONS" 1406))"
  click host "$CONDITIONS" 1006
  keys host End
  on host xdotool key --repeat 4 --delay 30 BackSpace
  type_text host "$TURN_LIMIT"
  for role in $PLAYERS; do
    take_own_country "$role" "$panel"
    panel=$((panel + 1))
  done
  wait_for 60 "host: the final step" text_is host "$CONDITIONS" 1406 "残りの条件設定を行ってください。" ||
    stop "host: no final step ($(text_of host "$CONDITIONS" 1406))"
  click host "$CONDITIONS" 1395
  wait_for 60 "host: asked to start" text_is host "$CONDITIONS" 1406 "ＯＫをクリックしてゲームを開始してください。" ||
    stop "host: the final OK did not keep the dialog for the start ($(text_of host "$CONDITIONS" 1406))"
  shot host host-final
  sleep 1
  click host "$CONDITIONS" 1395
  for role in $PLAYERS; do
    wait_for 90 "$role: the game started" gone "$role" "$CONDITIONS" || stop "$role: the conditions dialog stayed open"
  done
  sleep 3
  for role in $PLAYERS; do shot "$role" "$role-started"; done
  play_until "the first round" NetSave/autosave/turn/start001turn.xns
  same_saves "the first round" NetSave/autosave/turn/start001turn.xns
}

# same_saves <what> <file under each game folder>: every player's file holds the host's bytes.
same_saves() {
  local role
  for role in $PLAYERS; do
    [ "$role" = host ] && continue
    cmp "$OUT/host/game/$2" "$OUT/$role/game/$2" >"$OUT/save-cmp.txt" 2>&1 ||
      fail "$1: the saves of host and $role differ: $(cat "$OUT/save-cmp.txt") ($(cmp -l "$OUT/host/game/$2" "$OUT/$role/game/$2" | wc -l) bytes)"
  done
}

# play_to_the_end: the persons play every round; each starts with the same saved bytes everywhere; the
# last round (the turn limit) ends the game on every machine, each writing its end-of-game save (a
# local save, which holds the machine's own view) and showing the results; no round after it begins.
play_to_the_end() {
  local round=1 next role
  while [ "$round" -lt "$TURN_LIMIT" ]; do
    next=$(printf 'NetSave/autosave/turn/start%03dturn.xns' $((round + 1)))
    play_until "round $((round + 1))" "$next"
    same_saves "round $((round + 1))" "$next"
    for role in $PLAYERS; do shot "$role" "$role-round$((round + 1))"; done
    round=$((round + 1))
  done
  play_until "the end of the game" "save/autosave/gameend.gxm"
  for role in $PLAYERS; do
    shot "$role" "$role-end"
    [ -e "$OUT/$role/game/$(printf 'NetSave/autosave/turn/start%03dturn.xns' $((TURN_LIMIT + 1)))" ] &&
      fail "$role began a round past the turn limit"
  done
}

# finish_run: every instance's boxes in the log, the windows closed by the program's own close as a
# person ends it, and the run's outcome.
finish_run() {
  local role title
  for role in $ROLES; do
    echo "--- $role boxes"
    boxes "$role"
  done
  for role in $ROLES; do
    for title in "$CONDITIONS" "$CONNECT"; do geom "$role" "$title" 0 close >/dev/null; done
  done
  [ $failed -eq 0 ] && echo "PASS: screenshots in $OUT"
  exit $failed
}
