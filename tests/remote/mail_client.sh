#!/bin/bash
# The mail client under Wine against real servers on loopback: the codec against Python's codecs, a
# POP3 login on dovecot before each SMTP session, mails through aiosmtpd offering AUTH LOGIN and
# PLAIN, PLAIN only and none, read back by Python's email package and by munpack; and the refusals of
# a scripted server. Every server and Wine run has a time-out.
set -uo pipefail
PEER=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
PY=/usr/bin/python3
source "$HERE/../../tools/wine-env.sh"
source "$HERE/mail_servers.sh"
rm -rf "$WORK"; mkdir -p "$WORK"
chmod 755 "$WORK"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
PIDS=()
cleanup() {
  touch "$WORK"/smtp-*/stop 2>/dev/null
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
}
trap cleanup EXIT
wpath() { winepath -w "$1" 2>/dev/null; }
wait_file() { for _ in $(seq 1 300); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }
peer() { timeout 60 wine "$PEER" "$@" </dev/null 2>"$WORK/peer.err" | tr -d '\r' | iconv -f CP932 -t UTF-8; }

# ---- the codec against Python's Shift-JIS and ISO-2022-JP codecs ----
"$PY" - "$WORK" <<'PY'
import json, sys
texts = ["", "abc", "Varnhold2.0DX", "メール対戦データ", "ｶﾞｲﾄﾞ ﾊﾟﾊﾟ ｳﾞｧ ｱｲｳｴｵ", "A全角B", "ｰ｡｢｣､･ﾞﾟ",
         "漢字かなカナ１２３", "表示能申ソ構", "Ａ＼～∥x"]
# every character of JIS X 0208 that both codecs carry, a row at a time
for row in range(0x21, 0x75):
    chars = []
    for cell in range(0x21, 0x7F):
        try:
            ch = bytes([0x1B, 0x24, 0x42, row, cell, 0x1B, 0x28, 0x42]).decode("iso2022_jp")
            ch.encode("cp932")
            chars.append(ch)
        except (UnicodeError, ValueError):
            pass
    if chars:
        texts.append("".join(chars) + "x")
lines = [t.encode("cp932").hex() or "-" for t in texts]
for size in (1, 2, 3, 56, 57, 58, 114, 115):
    lines.append(bytes((i * 37 + 11) % 256 for i in range(size)).hex())
open(sys.argv[1] + "/codec.in", "w").write("\n".join(lines) + "\n")
json.dump(texts, open(sys.argv[1] + "/codec.json", "w"))
PY
peer codec "$(wpath "$WORK/codec.in")" "$(wpath "$WORK/codec.out")" >/dev/null
"$PY" - "$WORK" <<'PY' || failed=1
import base64, json, sys, unicodedata
texts = json.load(open(sys.argv[1] + "/codec.json"))
inputs = open(sys.argv[1] + "/codec.in").read().split()
outputs = [l.split() for l in open(sys.argv[1] + "/codec.out").read().splitlines()]
def fold(text):   # half-width katakana become full width (a voiced mark folded in), as NFKC does
    out, i = "", 0
    while i < len(text):
        c = text[i]
        if "\uff61" <= c <= "\uff9f":
            pair = unicodedata.normalize("NFKC", text[i:i + 2])
            if len(pair) == 1 and text[i + 1:i + 2] in ("\uff9e", "\uff9f"):
                out += pair; i += 2; continue
            c = unicodedata.normalize("NFKC", c)
            c = {"\u3099": "\u309b", "\u309a": "\u309c"}.get(c, c)
        out += c; i += 1
    return out
bad = 0
if len(outputs) != len(inputs):
    print("FAIL: codec lines", len(outputs), len(inputs)); sys.exit(1)
for i, (hexin, (jis, b64)) in enumerate(zip(inputs, outputs)):
    data = b"" if hexin == "-" else bytes.fromhex(hexin)
    want64 = b"".join(base64.b64encode(data[k:k + 57]) + b"\r\n" for k in range(0, len(data), 57))
    got64 = b"" if b64 == "-" else bytes.fromhex(b64)
    if got64 != want64:
        print("FAIL: base64 of", len(data), "bytes"); bad = 1
    if i < len(texts):
        got = b"" if jis == "-" else bytes.fromhex(jis)
        want_text = fold(texts[i])
        try:
            want = want_text.encode("iso2022_jp")
            ok = got == want
        except UnicodeError:   # characters whose Unicode forms differ between the two codecs
            same = {"\u301c": "\uff5e", "\u2016": "\u2225", "\u2212": "\uff0d"}
            ok = "".join(same.get(c, c) for c in got.decode("iso2022_jp")) == want_text
        if not ok:
            print("FAIL: JIS of", repr(texts[i][:20]), got[:40].hex()); bad = 1
lengths = {len(bytes.fromhex(l)): [len(x) for x in bytes.fromhex(o[1]).split(b"\r\n")[:-1]]
           for l, o in zip(inputs[len(texts):], outputs[len(texts):])}
if lengths.get(57) != [76] or lengths.get(58) != [76, 4]:
    print("FAIL: base64 line lengths at 57 and 58 bytes:", lengths.get(57), lengths.get(58)); bad = 1
print("codec:", len(texts), "texts,", len(inputs) - len(texts), "base64 sizes")
sys.exit(bad)
PY

# ---- the servers: dovecot with a passwd-file user, and three SMTP servers ----
ACCOUNT=alice PASSWORD='s3cret-pw'
D="$WORK/dovecot"
POP_PORT=$("$PY" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
start_dovecot "$D" "$POP_PORT" "$ACCOUNT" "$PASSWORD" 250

start_smtp() {   # name, offer
  mkdir -p "$WORK/smtp-$1"
  timeout 250 "$PY" "$HERE/mail_smtp_server.py" "$WORK/smtp-$1/port" "$WORK/smtp-$1" "$2" "$ACCOUNT" "$PASSWORD" "$D/dovecot.log" \
    >"$WORK/smtp-$1/server.log" 2>&1 & PIDS+=($!)
}
start_smtp both login-plain
start_smtp plain plain
start_smtp none none
for name in both plain none; do wait_file "$WORK/smtp-$name/port" || fail "the $name SMTP server did not start"; done

# ---- a turn file and the attachments ----
FILES="$WORK/files"; mkdir -p "$FILES"
"$PY" - "$FILES" <<'PY'
import os, random, sys
rng = random.Random(67)
turn = bytes(rng.randrange(256) for _ in range(5000)) + b"\r\n.\r\n.x\r\n" + bytes(range(256))
open(os.path.join(sys.argv[1], "turn.mxs"), "wb").write(turn)
open(os.path.join(sys.argv[1], "対戦.mxs"), "wb").write(bytes(range(57)))
open(os.path.join(sys.argv[1], "b58.bin"), "wb").write(bytes(range(58)))
open(os.path.join(sys.argv[1], "empty.bin"), "wb").write(b"")
PY
WFILES=$(wpath "$FILES")

config() {   # file, smtp port, pop port, then extra key=value lines
  local file=$1 smtp=$2 pop=$3; shift 3
  {
    echo "name=山田 ﾀﾛｳ"
    echo "address=taro@example.test"
    echo "pop=127.0.0.1"
    echo "smtp=127.0.0.1"
    echo "account=$ACCOUNT"
    echo "password=$PASSWORD"
    echo "popport=$pop"
    echo "smtpport=$smtp"
    echo "to=hanako@example.test"
    echo "subject=Varnhold2.0DX メール対戦データ ｶﾞｲﾄﾞ"
    echo "body=第3ターンです。\\n.\\n..two\\n.x\\nend"
    echo "files=$WFILES\\turn.mxs;;$WFILES\\対戦.mxs;$WFILES\\b58.bin;$WFILES\\empty.bin;$WFILES\\missing.bin"
    for extra in "$@"; do echo "$extra"; done
  } | iconv -f UTF-8 -t CP932 >"$file"
}

for name in both plain none; do
  port=$(cat "$WORK/smtp-$name/port")
  config "$WORK/$name.cfg" "$port" "$POP_PORT"
  peer send "$(wpath "$WORK/$name.cfg")" >"$WORK/$name.out"
  grep -q '^SENT$' "$WORK/$name.out" || { fail "the mail through the $name server was not sent"; cat "$WORK/$name.out" "$WORK/smtp-$name/server.log"; }
done
grep -q '^MODE 3$' "$WORK/both.out" || fail "AUTH LOGIN was not chosen when LOGIN and PLAIN are offered"
grep -q '^MODE 2$' "$WORK/plain.out" || fail "AUTH PLAIN was not chosen when only PLAIN is offered"
grep -q '^MODE 0$' "$WORK/none.out" || fail "a server without AUTH did not get HELO"
grep -q '^AUTH LOGIN ok$' "$WORK/smtp-both/session.log" || fail "no AUTH LOGIN at the LOGIN server"
grep -q '^AUTH PLAIN ok$' "$WORK/smtp-plain/session.log" || fail "no AUTH PLAIN at the PLAIN server"
for name in both plain none; do
  grep -q 'pop-login-before=yes' "$WORK/smtp-$name/session.log" || fail "the $name SMTP session began before the POP3 login"
done
grep -q "Login: user=<$ACCOUNT>" "$D/dovecot.log" || fail "dovecot logged no POP3 login"

# ---- the delivered mail, read back by Python's email package and by munpack ----
"$PY" - "$WORK/smtp-both/mail-1.eml" "$FILES" <<'PY' || failed=1
import email, email.policy, os, sys
raw = open(sys.argv[1], "rb").read()
files = sys.argv[2]
bad = []
msg = email.message_from_bytes(raw, policy=email.policy.default)
if msg.get_content_type() != "multipart/mixed" or msg.get_boundary() != "--=_VRH2_PARTS":
    bad.append("not multipart/mixed with its boundary: %s %s" % (msg.get_content_type(), msg.get_boundary()))
if str(msg["From"]) != "山田 タロウ <taro@example.test>":
    bad.append("From decodes to %r" % str(msg["From"]))
if str(msg["Subject"]).strip() != "Varnhold2.0DX メール対戦データ ガイド":
    bad.append("Subject decodes to %r" % str(msg["Subject"]))
if not msg["Date"] or msg["Date"].datetime is None:
    bad.append("no Date header")
parts = list(msg.iter_parts())
text = parts[0].get_content() if parts else ""
if text.replace("\r\n", "\n").rstrip("\n") != "第3ターンです。\n.\n..two\n.x\nend":
    bad.append("the text part reads %r" % text)
want = [("turn.mxs", open(os.path.join(files, "turn.mxs"), "rb").read()),
        ("対戦.mxs", bytes(range(57))), ("b58.bin", bytes(range(58))), ("empty.bin", b""), ("missing.bin", b"")]
got = [(p.get_filename(), p.get_payload(decode=True)) for p in parts[1:]]
if got != want:
    bad.append("attachments differ: %r" % [(n, len(b or b"")) for n, b in got])
# base64 lines of 76 characters, the last one of each part shorter
body = raw.split(b"\r\n\r\n")
for part in raw.split(b"----=_VRH2_PARTS")[2:-1]:
    lines = part.split(b"\r\n\r\n", 1)[1].split(b"\r\n")
    lines = [l for l in lines if l]
    if any(len(l) != 76 for l in lines[:-1]) or any(len(l) > 76 for l in lines):
        bad.append("a base64 line is not 76 characters long")
for b in bad:
    print("FAIL:", b)
print("mail parsed:", len(parts), "parts")
sys.exit(1 if bad else 0)
PY
mkdir -p "$WORK/munpack"
(cd "$WORK/munpack" && timeout 30 munpack -q -t "$WORK/smtp-both/mail-1.eml" >"$WORK/munpack.log" 2>&1)
cmp -s "$WORK/munpack/turn.mxs" "$FILES/turn.mxs" || { fail "munpack's turn.mxs differs from the turn file"; cat "$WORK/munpack.log"; }
cmp -s "$WORK/munpack/b58.bin" "$FILES/b58.bin" || fail "munpack's b58.bin differs"

# ---- refusals: each gives the error, never the sent report ----
refused() {   # scenario, smtp or pop, expected pattern in the ERROR line
  local scenario=$1 which=$2 pattern=$3 dir="$WORK/scripted-$1"
  mkdir -p "$dir"
  timeout 120 "$PY" "$HERE/mail_scripted_server.py" "$dir/port" "$scenario" >"$dir/server.log" 2>&1 & PIDS+=($!)
  wait_file "$dir/port" || { fail "the scripted $scenario server did not start"; return; }
  local port; port=$(cat "$dir/port")
  if [ "$which" = pop ]; then
    config "$dir/cfg" "$(cat "$WORK/smtp-none/port")" "$port" timeout=3000
  else
    config "$dir/cfg" "$port" "$POP_PORT" timeout=3000
  fi
  peer send "$(wpath "$dir/cfg")" >"$dir/out"
  if grep -q '^SENT' "$dir/out" || ! grep -Eq "^ERROR $pattern" "$dir/out"; then
    fail "$scenario: $(tr '\n' '|' <"$dir/out")"
  fi
}
refused rcpt550 smtp '2 550'
refused split-ehlo smtp '2 535'
refused popfail pop '2 -ERR'
refused silent smtp '1'
# -ERR on PASS from dovecot itself
config "$WORK/wrongpass.cfg" "$(cat "$WORK/smtp-none/port")" "$POP_PORT" password=wrong
peer send "$(wpath "$WORK/wrongpass.cfg")" >"$WORK/wrongpass.out"
grep -q '^ERROR 2 -ERR' "$WORK/wrongpass.out" || fail "a wrong POP3 password: $(tr '\n' '|' <"$WORK/wrongpass.out")"
# A server name that cannot be resolved is reported before any connection.
config "$WORK/noserver.cfg" 1 1 "smtp=no-such-host.invalid" "pop=bad\rname"
peer send "$(wpath "$WORK/noserver.cfg")" >"$WORK/noserver.out"
grep -q '^BOX サーバーがみつかりませんでした。' "$WORK/noserver.out" && grep -q '^ERROR 1' "$WORK/noserver.out" \
  || fail "an unknown server: $(tr '\n' '|' <"$WORK/noserver.out")"

# ---- the account password in the credential store, in a Wine prefix of this test's own ----
(
  export WINE_PREFIX_DIR="$WORK/prefix"
  source "$HERE/../../tools/wine-env.sh"
  wine_prefix_ready >"$WORK/prefix.log" 2>&1
  BOOK="$WORK/book"; mkdir -p "$BOOK"
  timeout 60 wine "$PEER" book "$(wpath "$BOOK")\\" alice 'Pw-store-81' </dev/null 2>/dev/null | tr -d '\r' >"$WORK/book.out"
  # A store that cannot encrypt refuses every write.
  timeout 30 wine reg add 'HKCU\Software\Wine\Credential Manager' /v EncryptionKey /t REG_SZ /d broken /f >/dev/null 2>&1
  timeout 60 wine "$PEER" book "$(wpath "$BOOK")\\" bob 'Pw-lost-82' </dev/null 2>/dev/null | tr -d '\r' >"$WORK/book-failed.out"
  timeout 30 wineserver -k 2>/dev/null
)
[ "$(cat "$WORK/book.out")" = "$(printf 'STORED yes\nFILE 246 clean\nLOADED [Pw-store-81]')" ] \
  || fail "the password was not kept in the store: $(tr '\n' '|' <"$WORK/book.out")"
[ "$(cat "$WORK/book-failed.out")" = "$(printf 'STORED no\nFILE 246 clean\nLOADED []')" ] \
  || fail "a refusing store: $(tr '\n' '|' <"$WORK/book-failed.out")"

[ $failed -eq 0 ] && echo "mail client: all checks passed"
exit $failed
