#!/bin/bash
# Three program instances, each in a Wine prefix, a program folder and an X display of its own, meet
# over 127.0.0.1 through the real connection dialog, driven by keys and clicks as a person would: the
# host opens a session from the file menu's network game, alone it cannot start; the first client
# joins from the host list (a name of spaces refused first), then the second; the host refuses the
# second, which every client is told; the host starts, chooses a new game on the medium map in the
# game-choice dialog, and the client that stayed receives it and reaches the game conditions, where
# the setup turns begin; the refused client trying again is turned away as a late joiner. The host
# and the client then play the setup turns in the real conditions dialog, each taking its own
# country (the host also cutting the game to a few rounds; the client also the user production type
# its folder holds, whose user weapon travels to the host), and the game starts on both with the same
# saved bytes, which hold the carried weapon. Each person then ends its phases by the tool window while the computer plays the other
# two countries; every round starts with the same saved bytes on both machines, and the game ends on
# both at the turn limit.
#   connect_dialogs.sh <bin folder> <output folder>
ROLES="host client1 client2"
PLAYERS="host client1"
# The client's folder holds a user weapon and the user production type naming it, made before the
# game as the editors leave them; the client takes that type in its setup turn.
USER_TYPE_ROLE=client1
prepare_folders() {
  on client1 timeout 120 wine "$BIN/netuserweapon.exe" "$(on client1 winepath -w "$OUT/client1/game" 2>/dev/null)" \
    </dev/null 2>"$OUT/user-weapon.log" | tr -d '\r' >"$OUT/user-weapon.txt" ||
    stop "client1: no user weapon written ($(cat "$OUT/user-weapon.log"))"
  USER_WEAPON_NAME=$(sed -n 's/^USER-WEAPON [0-9]* [0-9]* //p' "$OUT/user-weapon.txt")
  [ -n "$USER_WEAPON_NAME" ] && [ -s "$OUT/client1/game/uweapon.dat" ] && [ -s "$OUT/client1/game/productutype.dat" ] ||
    stop "client1: the user weapon files are missing"
  [ -e "$OUT/host/game/uweapon.dat" ] && stop "the host's folder holds a user weapon of its own"
}
source "$(dirname "$0")/connect_helpers.sh" "$@"

# The host: its session from the host-name step, then alone in the gathering.
open_connection host
[ "$(geom host "$CONNECT" 1013 checked)" = 1 ] || fail "the host radio is not checked by default"
click host "$CONNECT" 1022
wait_for 60 "host: the names step" text_is host "$CONNECT" 1018 "ホスト名、プレイヤー名を入力してください。" ||
  stop "host: not at the names step"
[ "$(text_of host "$CONNECT" 1002)" = "hexwar-$PORT" ] || fail "the host name is not the stored one: $(text_of host "$CONNECT" 1002)"
[ "$(text_of host "$CONNECT" 1017)" = host ] || fail "the player name is not the stored one"
click host "$CONNECT" 1022
wait_for 60 "host: the gathering" text_is host "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
  stop "host: not gathering"
shown host "$CONNECT" 1020 0 || fail "the host is not listed among the participants"
shot host host-alone
click host "$CONNECT" 1022
wait_for 60 "host: the lone start refused" box_seen host "注意: 参加者がいません。" || fail "a lone host could start"
[ "$(text_of host "$CONNECT" 1018)" = "参加者が揃うまでしばらくお待ちください。" ] || fail "the lone host left the gathering"

open_connection client1
# A name of spaces only is refused and the step stays.
click client1 "$CONNECT" 1014
click client1 "$CONNECT" 1022
wait_for 60 "client1: the join step" text_is client1 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  stop "client1: not at the join step"
wait_for 60 "client1: the host listed" shown client1 "$CONNECT" 1016 item "hexwar-$PORT" || stop "client1: the host is not listed"
click client1 "$CONNECT" 1016 item "hexwar-$PORT"
replace_text client1 1017 "   "
click client1 "$CONNECT" 1022
wait_for 60 "client1: the blank name refused" box_seen client1 "注意: プレイヤー名がありません" || fail "a blank name was taken"
[ "$(text_of client1 "$CONNECT" 1018)" = "ホストを選択し、プレイヤー名を入力してください。" ] || fail "a blank name left the join step"
replace_text client1 1017 "client1"
click client1 "$CONNECT" 1022
wait_for 60 "client1: the gathering" text_is client1 "$CONNECT" 1018 "参加者が揃うまでしばらくお待ちください。" ||
  stop "client1: did not join"
wait_for 60 "host: client1 listed" shown host "$CONNECT" 1020 1 || stop "the host does not list the first client"
wait_for 60 "client1: both listed" shown client1 "$CONNECT" 1020 1 || fail "the first client does not list both"

open_connection client2
join client2 client2
wait_for 60 "host: three listed" shown host "$CONNECT" 1020 2 || stop "the host does not list the second client"
wait_for 60 "client1: three listed" shown client1 "$CONNECT" 1020 2 || fail "the first client does not list the second"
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
wait_for 60 "host: itself not refused" box_seen host "注意: ホストを参加拒否する事はできません。" || fail "the host could refuse itself"
click host "$CONNECT" 1020 2
click host "$CONNECT" 1021
wait_for 60 "host: the question" box_seen host "注意: client2さんを参加拒否します。" || fail "the refusal was not asked"
wait_for 60 "client2: told it was refused" box_seen client2 "注意: ゲームの参加を拒否されました。" || fail "the refused client was not told"
wait_for 60 "client1: told of the refusal" box_seen client1 "注意: client2さんのゲーム参加を拒否しました。" ||
  fail "the other client was not told of the refusal"
wait_for 60 "client2: back at the host list" text_is client2 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  fail "the refused client did not go back to the host list"
wait_for 60 "host: two left" gone host "$CONNECT" 1020 2 || fail "the host still lists the refused client"
wait_for 60 "client1: two left" gone client1 "$CONNECT" 1020 2 || fail "the first client still lists the refused client"

# The host starts; the client waits for the map.
click host "$CONNECT" 1022
wait_for 60 "host: the game choice" shown host "ｹﾞｰﾑ選択" || stop "the host got no game choice"
wait_for 60 "client1: told the host chooses" text_is client1 "$CONNECT" 1018 "ホストがマップを選択していますので、しばらくお待ちください。" ||
  fail "the client does not show the host choosing ($(text_of client1 "$CONNECT" 1018))"
shot client1 client1-waiting
click host "ｹﾞｰﾑ選択" 1038
wait_for 60 "host: the new game" shown host "新規ゲーム" || stop "the host got no new-game dialog"
wait_for 60 "host: the medium map" shown host "新規ゲーム" 1018 item medium.dxm || stop "no medium map offered"
click host "新規ゲーム" 1018 item medium.dxm
click host "新規ゲーム" 1000
wait_for 60 "client1: the conditions" shown client1 "マップ設定変更" || stop "the client did not reach the game conditions"
gone client1 "$CONNECT" || fail "the client's connection dialog stayed open"
wait_for 60 "host: the conditions" shown host "マップ設定変更" || fail "the host did not reach the game conditions"
shot client1 client1-conditions
shot host host-conditions

# The refused client tries again after the map went out: a late joiner is turned away.
wait_for 60 "client2: the host listed again" shown client2 "$CONNECT" 1016 item "hexwar-$PORT" || stop "client2: the host is not listed again"
click client2 "$CONNECT" 1016 item "hexwar-$PORT"
click client2 "$CONNECT" 1022
wait_for 60 "client2: refused as late" text_has client2 "$CONNECT" 1019 "には、接続する事が出来ませんでした。" ||
  fail "the late joiner was not refused ($(text_of client2 "$CONNECT" 1019))"
wait_for 60 "client2: back at the host list" text_is client2 "$CONNECT" 1018 "ホストを選択し、プレイヤー名を入力してください。" ||
  fail "the late joiner did not go back to the host list"
shot client2 client2-late

# The setup turns: host and client each take their own country (the host also cutting the game to a
# few rounds), the host's two final OKs start, and the first round's saves are the same on both.
TURN_LIMIT=${NET_TURN_LIMIT:-4}
set_up_and_start
# The client's user weapon travelled in the weapon package: both first-round saves (the same bytes)
# hold the carried copy under its name, and the host's game, which never had it, holds it too.
for role in $PLAYERS; do
  LC_ALL=C grep -qaF -- "$USER_WEAPON_NAME" "$OUT/$role/game/NetSave/autosave/turn/start001turn.xns" ||
    fail "$role's first-round save does not hold the client's user weapon"
done

# The game played on in step to its end at the turn limit.
play_to_the_end

finish_run
