#!/bin/bash
# Three program instances, each in a Wine prefix, a program folder and an X display of its own, meet
# over 127.0.0.1 through the real connection dialog, driven by keys and clicks as a person would: the
# host opens a session from the file menu's network game, alone it cannot start; the first client
# joins from the host list (a name of spaces refused first), then the second; the host refuses the
# second, which every client is told; the host starts, chooses a new game on the medium map in the
# game-choice dialog, and the client that stayed receives it and reaches the game conditions, where
# the setup turns begin; the refused client trying again is turned away as a late joiner. The host
# and the client then play the setup turns in the real conditions dialog, each taking its own
# country (the host also cutting the game to a few rounds), and the game starts on both with the same
# saved bytes. Each person then ends its phases by the tool window while the computer plays the other
# two countries; every round starts with the same saved bytes on both machines, and the game ends on
# both at the turn limit.
#   connect_dialogs.sh <bin folder> <output folder>
set -uo pipefail
BIN=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
source "$(dirname "$0")/../../tools/wine-env.sh"
ROLES="host client1 client2"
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
  wait_for 30 "$1: the connection dialog" shown "$1" "$CONNECT" || stop "$1: no connection dialog"
  wait_for 10 "$1: the protocol step" text_is "$1" "$CONNECT" 1018 "通信プロトコルを選択してください。" ||
    stop "$1: not at the protocol step ($(text_of "$1" "$CONNECT" 1018))"
  shown "$1" "$CONNECT" 1015 0 || stop "$1: no protocol listed"
  click "$1" "$CONNECT" 1022
  wait_for 10 "$1: the role step" text_is "$1" "$CONNECT" 1018 "ホスト側になるかクライアント側になるかを選択してください。" ||
    stop "$1: not at the role step"
}
# replace_text <role> <edit id> <text>: the edit emptied from its end and typed again.
replace_text() {
  click "$1" "$CONNECT" "$2"
  keys "$1" End
  on "$1" xdotool key --repeat 20 --delay 30 BackSpace
  [ -n "$3" ] && type_text "$1" "$3"
}

# The host: its session from the host-name step, then alone in the gathering.
open_connection host
[ "$(geom host "$CONNECT" 1013 checked)" = 1 ] || fail "the host radio is not checked by default"
click host "$CONNECT" 1022
wait_for 10 "host: the names step" text_is host "$CONNECT" 1018 "ホスト名、プレイヤー名を入力してください。" ||
  stop "host: not at the names step"
[ "$(text_of host "$CONNECT" 1002)" = "hexwar-$PORT" ] || fail "the host name is not the stored one: $(text_of host "$CONNECT" 1002)"
[ "$(text_of host "$CONNECT" 1017)" = host ] || fail "the player name is not the stored one"
click host "$CONNECT" 1022
wait_for 10 "host: the gathering" text_is host "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
  stop "host: not gathering"
shown host "$CONNECT" 1020 0 || fail "the host is not listed among the participants"
shot host host-alone
click host "$CONNECT" 1022
wait_for 10 "host: the lone start refused" box_seen host "注意: 参加者がいません。" || fail "a lone host could start"
[ "$(text_of host "$CONNECT" 1018)" = "参加者が揃うまでしばらくお待ちください。" ] || fail "the lone host left the gathering"

# join <role>: the client step, the host chosen from the list, the name typed.
join() {
  click "$1" "$CONNECT" 1014
  click "$1" "$CONNECT" 1022
  wait_for 10 "$1: the join step" text_is "$1" "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
    stop "$1: not at the join step"
  wait_for 30 "$1: the host listed" shown "$1" "$CONNECT" 1016 item "hexwar-$PORT" || stop "$1: the host is not listed"
  click "$1" "$CONNECT" 1016 item "hexwar-$PORT"
  replace_text "$1" 1017 "$2"
  click "$1" "$CONNECT" 1022
}

open_connection client1
# A name of spaces only is refused and the step stays.
click client1 "$CONNECT" 1014
click client1 "$CONNECT" 1022
wait_for 10 "client1: the join step" text_is client1 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  stop "client1: not at the join step"
wait_for 30 "client1: the host listed" shown client1 "$CONNECT" 1016 item "hexwar-$PORT" || stop "client1: the host is not listed"
click client1 "$CONNECT" 1016 item "hexwar-$PORT"
replace_text client1 1017 "   "
click client1 "$CONNECT" 1022
wait_for 10 "client1: the blank name refused" box_seen client1 "注意: プレイヤー名がありません" || fail "a blank name was taken"
[ "$(text_of client1 "$CONNECT" 1018)" = "ホストを選択し、プレイヤー名を入力してください。" ] || fail "a blank name left the join step"
replace_text client1 1017 "client1"
click client1 "$CONNECT" 1022
wait_for 15 "client1: the gathering" text_is client1 "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
  stop "client1: did not join"
wait_for 15 "host: client1 listed" shown host "$CONNECT" 1020 1 || stop "the host does not list the first client"
wait_for 15 "client1: both listed" shown client1 "$CONNECT" 1020 1 || fail "the first client does not list both"

open_connection client2
join client2 client2
wait_for 15 "host: three listed" shown host "$CONNECT" 1020 2 || stop "the host does not list the second client"
wait_for 15 "client1: three listed" shown client1 "$CONNECT" 1020 2 || fail "the first client does not list the second"
shot host host-three
# A client cannot refuse anyone nor start: its refuse and OK buttons do nothing.
click client1 "$CONNECT" 1020 2
click client1 "$CONNECT" 1021
click client1 "$CONNECT" 1022
sleep 1
[ "$(text_of client1 "$CONNECT" 1018)" = "参加者が揃うまでしばらくお待ちください。" ] || fail "a client's OK acted in the gathering"
box_seen client1 "参加拒否します" && fail "a client could refuse a participant"

# The host's own row cannot be refused; the second client's can.
click host "$CONNECT" 1020 0
click host "$CONNECT" 1021
wait_for 10 "host: itself not refused" box_seen host "注意: ホストを参加拒否する事はできません。" || fail "the host could refuse itself"
click host "$CONNECT" 1020 2
click host "$CONNECT" 1021
wait_for 10 "host: the question" box_seen host "注意: client2さんを参加拒否します。" || fail "the refusal was not asked"
wait_for 15 "client2: told it was refused" box_seen client2 "注意: ゲームの参加を拒否されました。" || fail "the refused client was not told"
wait_for 15 "client1: told of the refusal" box_seen client1 "注意: client2さんのゲーム参加を拒否しました。" ||
  fail "the other client was not told of the refusal"
wait_for 15 "client2: back at the host list" text_is client2 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  fail "the refused client did not go back to the host list"
wait_for 15 "host: two left" gone host "$CONNECT" 1020 2 || fail "the host still lists the refused client"
wait_for 15 "client1: two left" gone client1 "$CONNECT" 1020 2 || fail "the first client still lists the refused client"

# The host starts; the client waits for the map.
click host "$CONNECT" 1022
wait_for 15 "host: the game choice" shown host "ｹﾞｰﾑ選択" || stop "the host got no game choice"
wait_for 15 "client1: told the host chooses" text_is client1 "$CONNECT" 1018 "ホストがマップを選択していますので、しばらくお待ちください。" ||
  fail "the client does not show the host choosing ($(text_of client1 "$CONNECT" 1018))"
shot client1 client1-waiting
click host "ｹﾞｰﾑ選択" 1038
wait_for 20 "host: the new game" shown host "新規ゲーム" || stop "the host got no new-game dialog"
wait_for 10 "host: the medium map" shown host "新規ゲーム" 1018 item medium.dxm || stop "no medium map offered"
click host "新規ゲーム" 1018 item medium.dxm
click host "新規ゲーム" 1000
wait_for 60 "client1: the conditions" shown client1 "マップ設定変更" || stop "the client did not reach the game conditions"
gone client1 "$CONNECT" || fail "the client's connection dialog stayed open"
wait_for 30 "host: the conditions" shown host "マップ設定変更" || fail "the host did not reach the game conditions"
shot client1 client1-conditions
shot host host-conditions

# The refused client tries again after the map went out: a late joiner is turned away.
wait_for 30 "client2: the host listed again" shown client2 "$CONNECT" 1016 item "hexwar-$PORT" || stop "client2: the host is not listed again"
click client2 "$CONNECT" 1016 item "hexwar-$PORT"
click client2 "$CONNECT" 1022
wait_for 20 "client2: refused as late" text_has client2 "$CONNECT" 1019 "には、接続する事が出来ませんでした。" ||
  fail "the late joiner was not refused ($(text_of client2 "$CONNECT" 1019))"
wait_for 15 "client2: back at the host list" text_is client2 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  fail "the late joiner did not go back to the host list"
shot client2 client2-late

# The setup turns through the real conditions dialog: each participant takes its own country (the
# panel of its slot, its own entry listed first in its turn) and presses OK; the host then presses OK
# once for its final step, which keeps the dialog, and once more to start.
CONDITIONS="マップ設定変更"
take_own_country() {   # role, panel
  wait_for 60 "$1: its setup turn" text_is "$1" "$CONDITIONS" 1406 "条件設定を行ってください。" ||
    stop "$1: no setup turn ($(text_of "$1" "$CONDITIONS" 1406))"
  click "$1" "$CONDITIONS" $((1115 + $2))
  keys "$1" Home
  keys "$1" Return
  click "$1" "$CONDITIONS" 1395
}
# The host's turn also sets the game's length: a few rounds, so that the game is played to its end.
TURN_LIMIT=${NET_TURN_LIMIT:-4}
wait_for 60 "host: its setup turn" text_is host "$CONDITIONS" 1406 "条件設定を行ってください。" ||
  stop "host: no setup turn ($(text_of host "$CONDITIONS" 1406))"
click host "$CONDITIONS" 1006
keys host End
on host xdotool key --repeat 4 --delay 30 BackSpace
type_text host "$TURN_LIMIT"
take_own_country host 0
take_own_country client1 1
wait_for 60 "host: the final step" text_is host "$CONDITIONS" 1406 "残りの条件設定を行ってください。" ||
  stop "host: no final step ($(text_of host "$CONDITIONS" 1406))"
click host "$CONDITIONS" 1395
wait_for 20 "host: asked to start" text_is host "$CONDITIONS" 1406 "ＯＫをクリックしてゲームを開始してください。" ||
  stop "host: the final OK did not keep the dialog for the start ($(text_of host "$CONDITIONS" 1406))"
shot host host-final
sleep 1
click host "$CONDITIONS" 1395
for role in host client1; do
  wait_for 90 "$role: the game started" gone "$role" "$CONDITIONS" || stop "$role: the conditions dialog stayed open"
done
sleep 3
shot host host-started
shot client1 client1-started

# The game starts alike everywhere: the first round's autosave holds the same bytes on both machines.
autosave() { echo "$OUT/$1/game/NetSave/autosave/turn/start001turn.xns"; }
for role in host client1; do
  wait_for 30 "$role: the first round's autosave" [ -s "$(autosave "$role")" ] || stop "$role: no autosave of the first round"
done
cmp "$(autosave host)" "$(autosave client1)" >"$OUT/save-cmp.txt" 2>&1 ||
  fail "the first round's saves differ: $(cat "$OUT/save-cmp.txt") ($(cmp -l "$(autosave host)" "$(autosave client1)" | wc -l) bytes)"

# The game played on in step: each person ends its phases by the tool window's buttons (and closes its
# income dialog), the computer plays the other countries, and every round starts with the same saved
# bytes on both machines. The host set the turn limit to one round more than those: in the last round
# the game ends on both machines.
TOOL=class:VRHC_TOOLWINDOW_CNAME
INCOME=class:#32770
# A stuck machine's threads, for the log, before the run ends.
backtraces() {
  local role
  for role in host client1; do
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
# play_until <what> <file under each game folder>: the persons play until both machines wrote the file.
play_until() {
  local until=$((SECONDS + 600)) role
  until [ -s "$OUT/host/game/$2" ] && [ -s "$OUT/client1/game/$2" ]; do
    if [ "$SECONDS" -ge "$until" ]; then
      for role in host client1; do shot "$role" "stuck-$role"; done
      backtraces
      stop "$1 did not come on both machines"
    fi
    for role in host client1; do
      try_click "$role" "$INCOME" 1000
      try_click "$role" "$TOOL" 1015 || try_click "$role" "$TOOL" 1016
    done
    sleep 1
  done
  sleep 2
}
round=1
while [ "$round" -lt "$TURN_LIMIT" ]; do
  next=$(printf 'NetSave/autosave/turn/start%03dturn.xns' $((round + 1)))
  play_until "round $((round + 1))" "$next"
  cmp "$OUT/host/game/$next" "$OUT/client1/game/$next" >"$OUT/save-cmp.txt" 2>&1 ||
    fail "round $((round + 1))'s saves differ: $(cat "$OUT/save-cmp.txt") ($(cmp -l "$OUT/host/game/$next" "$OUT/client1/game/$next" | wc -l) bytes)"
  shot host "host-round$((round + 1))"
  shot client1 "client1-round$((round + 1))"
  round=$((round + 1))
done
# The last round ends the game: each machine writes its end-of-game save (a local save, which holds
# the machine's own view) and shows the results; no round after it begins.
play_until "the end of the game" "save/autosave/gameend.gxm"
for role in host client1; do
  shot "$role" "$role-end"
  [ -e "$OUT/$role/game/$(printf 'NetSave/autosave/turn/start%03dturn.xns' $((TURN_LIMIT + 1)))" ] &&
    fail "$role began a round past the turn limit"
done

for role in $ROLES; do
  echo "--- $role boxes"
  boxes "$role"
done
# The program's own close, as a person ends it.
for role in $ROLES; do
  for title in "マップ設定変更" "$CONNECT"; do geom "$role" "$title" 0 close >/dev/null; done
done
[ $failed -eq 0 ] && echo "PASS: screenshots in $OUT"
exit $failed
