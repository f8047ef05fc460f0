#!/bin/bash
# Three program instances, each in a Wine prefix, a program folder and an X display of its own, play a
# network game from the menus as three persons would: the host opens a session from the file menu's
# network game, both clients join from the host list, the host starts a new game on the medium map,
# every participant takes its own country in the real setup turns (the host also cutting the game to a
# few rounds), each person ends its phases by the tool window while the host's computer plays the
# fourth country, every round starts with the same saved bytes on the three machines, and the game
# ends on all three at the turn limit.
#   three_players.sh <bin folder> <output folder>
ROLES="host c1 c2"
PLAYERS=$ROLES
source "$(dirname "$0")/connect_helpers.sh" "$@"

open_connection host
click host "$CONNECT" 1022
wait_for 60 "host: the names step" text_is host "$CONNECT" 1018 "ホスト名、プレイヤー名を入力してください。" ||
  stop "host: not at the names step"
click host "$CONNECT" 1022
wait_for 60 "host: the gathering" text_is host "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
  stop "host: not gathering"
listed=1
for role in c1 c2; do
  open_connection "$role"
  join "$role" "$role"
  wait_for 60 "$role: the gathering" text_is "$role" "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
    stop "$role: did not join"
  wait_for 60 "host: $role listed" shown host "$CONNECT" 1020 "$listed" || stop "the host does not list $role"
  listed=$((listed + 1))
done

click host "$CONNECT" 1022
wait_for 60 "host: the game choice" shown host "ｹﾞｰﾑ選択" || stop "the host got no game choice"
click host "ｹﾞｰﾑ選択" 1038
wait_for 60 "host: the new game" shown host "新規ゲーム" || stop "the host got no new-game dialog"
wait_for 60 "host: the medium map" shown host "新規ゲーム" 1018 item medium.dxm || stop "no medium map offered"
click host "新規ゲーム" 1018 item medium.dxm
click host "新規ゲーム" 1000
for role in $PLAYERS; do
  wait_for 60 "$role: the conditions" shown "$role" "$CONDITIONS" || stop "$role did not reach the game conditions"
done

TURN_LIMIT=${NET_TURN_LIMIT:-3}
set_up_and_start
play_to_the_end

finish_run
