#!/bin/bash
# A mail match between two program folders, A (BLUE) and B (RED), played as two people would, through
# dovecot's POP3 service on 127.0.0.1:110 and an SMTP server on 127.0.0.1:25 (the ports the program
# always uses). A starts the match through the slot, new-game, conditions and password dialogs, plays
# its turn and mails the turn file from the send dialog; the attachment of the delivered mail goes into
# the other folder's mail folder, where that program loads it through the slot and password dialogs,
# replays the turn, plays its own and answers. A copy with one flipped byte is refused first, as a new
# match and as the reply to a kept one. Each
# turn's plan comes from the slot data file the other folder wrote at the end of its turn. Between the
# hand-offs each program is closed, as a person waiting for mail would do. Both folders run in the
# developer mode, switched on in their INI files: every turn file carries its sender's game, each
# replay is checked against it and must report no difference, and each program writes its game when a
# round starts, where both programs stand in the same state; those saves are compared byte for byte.
#   mail_match_e2e.sh <bin folder> <output folder>
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/e2e_play.sh"
source "$HERE/mail_e2e.sh"
source "$HERE/../../remote/mail_servers.sh"
PY=/usr/bin/python3

ROOT=$(mkdir -p "$2" && cd "$2" && pwd)
BIN_FOLDER=$1
if [ -n "$(ss -ltnH '( sport = :25 or sport = :110 )')" ]; then
  echo "FAIL: something already listens on port 25 or 110 of this machine; the mail match needs both" >&2
  ss -ltn >&2
  exit 1
fi

ACCOUNT=alice
PASSWORD="e2eMatch$$${RANDOM}"
MATCH=e2email
PIDS=()
stop_servers() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_servers EXIT
rm -rf "$ROOT/dovecot" "$ROOT/smtp"
start_dovecot "$ROOT/dovecot" 110 "$ACCOUNT" "$PASSWORD" 1150 || { echo "FAIL: dovecot did not answer on port 110" >&2; exit 1; }
mkdir -p "$ROOT/smtp"
MAIL_SERVER_LIFETIME=1140 timeout 1150 "$PY" "$HERE/../../remote/mail_smtp_server.py" "$ROOT/smtp/port" "$ROOT/smtp" \
  login-plain "$ACCOUNT" "$PASSWORD" "$ROOT/dovecot/dovecot.log" 25 >"$ROOT/smtp/server.log" 2>&1 & PIDS+=($!)
for _ in $(seq 1 100); do [ -s "$ROOT/smtp/port" ] && break; sleep 0.1; done
[ -s "$ROOT/smtp/port" ] || { echo "FAIL: the SMTP server did not start on port 25" >&2; cat "$ROOT/smtp/server.log" >&2; exit 1; }

# Both folders are made first; use_folder switches the helpers' folder, box log and shots.
prepare_game "$BIN_FOLDER" "$ROOT/b"
cp "$BIN/e2estate.exe" "$GAME/"
printf 'DREAMS_COME=TRUE\r\n' >> "$GAME/hexwar.ini"
prepare_game "$BIN_FOLDER" "$ROOT/a"
cp "$BIN/e2estate.exe" "$GAME/"
printf 'DREAMS_COME=TRUE\r\n' >> "$GAME/hexwar.ini"
export QF_SCRIPTED_MESSAGEBOX=6   # the turn end and the offer to send are answered yes
use_folder() {
  OUT="$ROOT/$1"
  GAME="$OUT/game"
  BOX_LOG="$OUT/boxes.txt"
  QF_MESSAGEBOX_LOG=$(winepath -w "$BOX_LOG" 2>/dev/null)
  export QF_MESSAGEBOX_LOG
}
# The program is closed without a game, keeping its folder.
close_program() {
  expect_boxes "$1"
  timeout 20 wine "$GEOM" "$MAIN" 0 close || true
  local _
  for _ in $(seq 1 50); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.2; done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the program did not end after $1"
  return 0
}
mail_menu() {   # the key of the mail menu's command
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key l; sleep 0.5; xdotool key "$1"
}
password() {   # the number typed into the password dialog
  wait_window "パスワード設定"
  type_into "パスワード設定" 1022 "$1" secret
  click "パスワード設定" 1020
  wait_window "パスワード設定" gone
}
# The turn's end: the send dialog mails the turn file (to the given address, or to the one it shows).
send_turn() {   # step, [address]
  wait_window "ﾒｰﾙ対戦自動送信"
  [ -z "${2:-}" ] || type_into "ﾒｰﾙ対戦自動送信" 1042 "$2"
  shot "$1_send"
  click "ﾒｰﾙ対戦自動送信" 1
  local until=$((SECONDS + 60))
  while timeout 20 wine "$GEOM" "ﾒｰﾙ対戦自動送信" 0 >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || fail "$1: the send dialog stayed open: $(take_boxes)"
    sleep 0.5
  done
  local boxes
  boxes=$(take_boxes)
  grep -q "ターンを終了します。" <<< "$boxes" || fail "$1: the turn's end was not asked: $boxes"
  grep -q "へ自動送信を行いますか？" <<< "$boxes" || fail "$1: no offer to send: $boxes"
  grep -q "報告: メールを送信しました。" <<< "$boxes" || fail "$1: the mail was not reported as sent: $boxes"
  until=$((SECONDS + 30))
  until idle_title; do
    [ "$SECONDS" -lt "$until" ] || fail "$1: the game stayed open after the mail"
    sleep 0.5
  done
}
# deliver <mail number> <recipient> <file>: the attachment of that delivered mail, read by Python's
# email package; the mail must go to the recipient and carry the match's turn file.
deliver() {
  local mail="$ROOT/smtp/mail-$1.eml" until=$((SECONDS + 30))
  until [ -s "$mail" ]; do
    [ "$SECONDS" -lt "$until" ] || fail "mail $1 was not delivered"
    sleep 0.3
  done
  grep -q "^MAIL .* to=$2 authenticated=True" <(sed -n "$1p" <(grep '^MAIL ' "$ROOT/smtp/session.log")) ||
    fail "mail $1 did not go to $2: $(grep '^MAIL ' "$ROOT/smtp/session.log")"
  "$PY" - "$mail" "$MATCH.mxs" "$3" <<'PY' || fail "mail $1 carries no turn file"
import email, email.policy, sys
msg = email.message_from_bytes(open(sys.argv[1], "rb").read(), policy=email.policy.default)
files = [p for p in msg.iter_attachments() if p.get_filename() == sys.argv[2]]
if len(files) != 1:
    sys.exit(1)
open(sys.argv[3], "wb").write(files[0].get_payload(decode=True))
PY
}
# The turn after a load: the replay of the other side's turn, checked against the sender's game, then
# the income dialog, closed with OK.
after_load() {
  local until=$((SECONDS + 180))
  until [ "$(visible "$TOOL" 1015)" = 1 ] && [ "$(visible "$PICTURE" 1000)" = 0 ]; do
    alive "$1"
    [ "$(visible "$PICTURE" 1000)" = 1 ] && { shot "$1_income"; click "$PICTURE" 1000; }
    [ "$SECONDS" -lt "$until" ] || fail "$1: the own turn did not begin"
    sleep 0.5
  done
  park
  shot "$1_turn"
  expect_boxes "$1" "message box: 報告: 履歴を再生します。
message box: 成功: 履歴は正常に処理されました。"
  [ -s "$GAME/MailVsLogPlayError.txt" ] && fail "$1: the replay differs: $(iconv -f CP932 -t UTF-8 "$GAME/MailVsLogPlayError.txt")"
  return 0
}
# play <round> <country> <plan file>: the turn as a person plays it (see e2e_play.sh).
play() {
  PLAN_SAVE=$3 PLAN_COUNTRY=$2 PRODUCTION_ORDERED=$([ "$1" -gt 1 ] && echo 1 || echo 0)
  export PLAN_SAVE PLAN_COUNTRY
  DOUBLE_CLICK_ROUND=none play_person_turn "$1"
}
SLOT_A="$ROOT/a/game/mslot/data0.slt"
SLOT_B="$ROOT/b/game/mslot/data0.slt"

# ---- A starts the match and plays BLUE's first turn ----
use_folder a
launch_game
fill_mail_settings Taro taro@example.test 127.0.0.1 "$ACCOUNT" "$PASSWORD" Hanako hanako@example.test
mail_menu n
wait_window "メール対戦"
click "メール対戦" 1000            # the first slot
click "メール対戦" 1020
choose_small_map
click "マップ設定変更" 1116          # RED's player: USER, the first choice
xdotool key Home Return; sleep 0.5
type_into "マップ設定変更" 1398 "$MATCH"
click "マップ設定変更" 1400          # with its history: the receiver replays the turn
shot a_conditions
click "マップ設定変更" 1395
wait_window "マップ設定変更" gone
password 4711
wait_visible "$TOOL" 1015
park
expect_boxes "the new mail match"
[ -s "$SLOT_A" ] || fail "the new match wrote no slot data"
play 1 0 "$SLOT_A"
send_turn a_round1 hanako@example.test
close_program "A's first turn"

# ---- B: a flipped byte is refused; the turn file loads into a new slot, RED plays and answers ----
use_folder b
deliver 1 hanako@example.test "$ROOT/turn1.mxs"
mkdir -p "$GAME/mail"   # the program makes it at its first start, which is still to come
"$PY" - "$ROOT/turn1.mxs" "$GAME/mail/$MATCH.mxs" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) // 2] ^= 0x20
open(sys.argv[2], "wb").write(data)
PY
cp "$GAME/mail/$MATCH.mxs" "$ROOT/damaged.mxs"
launch_game
fill_mail_settings Hanako hanako@example.test 127.0.0.1 "$ACCOUNT" "$PASSWORD" Taro taro@example.test
choose_received_file() {
  mail_menu l
  wait_window "メール対戦"
  click "メール対戦" 1000
  click "メール対戦" 1020
  wait_window "ゲーム再開"
  click "ゲーム再開" 1018 item "$MATCH.mxs"
}
choose_received_file
sleep 1
shot b_damaged
# The resume button stays off and the description says why.
[ "$(text_of "ゲーム再開" 1017)" = "セーブデータが壊れているか形式が違うため読み込めません。" ] ||
  fail "the damaged turn file was not refused: $(text_of "ゲーム再開" 1017)"
click "ゲーム再開" 1000
[ "$(visible "パスワード設定" 0)" = 0 ] || fail "the damaged turn file was taken as far as the password"
click "ゲーム再開" 1001
wait_window "ゲーム再開" gone
idle_title || fail "the damaged turn file started a game"
[ -s "$SLOT_B" ] && fail "the damaged turn file filled the slot"
expect_boxes "the damaged turn file"
cp "$ROOT/turn1.mxs" "$GAME/mail/$MATCH.mxs"
choose_received_file
click "ゲーム再開" 1000
password 2468
after_load b_round1
[ -s "$SLOT_B" ] || fail "the loaded match wrote no slot data"
play 1 1 "$SLOT_A"
send_turn b_round1
close_program "B's first turn"

# ---- A: a damaged reply is refused as damaged; RED's answer loads into the slot, BLUE plays round 2 ----
open_kept_slot() {
  mail_menu l
  wait_window "メール対戦"
  click "メール対戦" 1000
  click "メール対戦" 1020
}
choose_kept_slot() {   # password
  open_kept_slot
  password "$1"
}
load_kept_slot() {   # password
  deliver "$MAIL_NUMBER" "$RECIPIENT" "$GAME/mail/$MATCH.mxs"
  launch_game
  choose_kept_slot "$1"
}
use_folder a
cp "$ROOT/damaged.mxs" "$GAME/mail/$MATCH.mxs"
launch_game
open_kept_slot
wait_window "メール対戦" gone
sleep 1
[ "$(visible "パスワード設定" 0)" = 0 ] || fail "the damaged reply was taken as far as the password"
idle_title || fail "the damaged reply started a game"
expect_boxes "the damaged reply" "message box: 注意: セーブデータが壊れているか形式が違うため読み込めません。"
deliver 2 taro@example.test "$GAME/mail/$MATCH.mxs"
choose_kept_slot 4711
after_load a_round2
play 2 0 "$SLOT_B"
send_turn a_round2
close_program "A's second turn"

use_folder b
MAIL_NUMBER=3 RECIPIENT=hanako@example.test load_kept_slot 2468
after_load b_round2
play 2 1 "$SLOT_A"
send_turn b_round2
close_program "B's second turn"

use_folder a
MAIL_NUMBER=4 RECIPIENT=taro@example.test load_kept_slot 4711
after_load a_round3
play 3 0 "$SLOT_B"
send_turn a_round3
close_program "A's third turn"

use_folder b
MAIL_NUMBER=5 RECIPIENT=hanako@example.test load_kept_slot 2468
after_load b_round3
grep -q "Login: user=<$ACCOUNT>" "$ROOT/dovecot/dovecot.log" || fail "dovecot logged no POP3 login"
[ "$(grep -c 'pop-login-before=yes' "$ROOT/smtp/session.log")" = 5 ] || fail "an SMTP session began before its POP3 login"
expect_boxes "B's third round"
# The match stays in B's hands; the program is ended with it.
kill "$GAME_PID" 2>/dev/null || true
timeout 30 wine "$GEOM" "$MAIN" 0 close >/dev/null 2>&1 || true

# ---- the games both programs wrote at the start of each round ----
# A wrote round 1's when it began the match and each later one while replaying B's answer; B wrote
# each while replaying A's turn. Only the side the folder plays and its viewpoint are each machine's own.
for round in 1 2 3; do
  name=save/autosave/turn/start00${round}turn.gxm
  [ -s "$ROOT/a/game/$name" ] && [ -s "$ROOT/b/game/$name" ] || fail "round $round: a round save is missing: $(ls "$ROOT"/a/game/save/autosave/turn "$ROOT"/b/game/save/autosave/turn)"
  "$PY" - "$ROOT/a/game/$name" "$ROOT/b/game/$name" <<'PY' || fail "round $round: the two programs' games differ"
import struct, sys
a, b = (open(path, "rb").read() for path in sys.argv[1:3])
def turn_state(data):   # behind the signature and the campaign, scenario and map header sections
    pos = 16
    for _ in range(3):
        pos += 4 + struct.unpack_from("<i", data, pos)[0]
    return pos + 4
own = set()
if len(a) == len(b) and turn_state(a) == turn_state(b):
    start = turn_state(a)
    own = {start + 6, start + 7, start + 8}   # the local mail country and the viewpoint
    sides = (struct.unpack_from("<Hb", a, start + 6), struct.unpack_from("<Hb", b, start + 6))
    if sides != ((0, 0), (1, 1)):
        print(f"the saves name other sides than BLUE and RED: {sides}", file=sys.stderr)
        sys.exit(1)
differing = [i for i in range(min(len(a), len(b))) if a[i] != b[i] and i not in own]
if len(a) != len(b) or differing:
    print(f"sizes {len(a)} {len(b)}; differing bytes at {differing[:40]}", file=sys.stderr)
    sys.exit(1)
PY
done
echo "PASS: screenshots in $ROOT/a and $ROOT/b"
