#!/bin/bash
# The mail settings from the mail menu under Xvfb, typed as a person would: the own name and address, the
# servers and account in the server dialog, an opponent through the address input; closing saves the
# book, and opening the settings again shows it. The password stays out of every file of the folder.
#   mail_settings_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
source "$(dirname "$0")/mail_e2e.sh"
start_game "$1" "$2"

PASSWORD="e2ePw$$${RANDOM}"   # a run of its own: a password an earlier run kept cannot pass for it
open_mail_settings
shot settings_empty
type_into "ﾒｰﾙ送信設定" 1002 Taro
type_into "ﾒｰﾙ送信設定" 1041 taro@example.test
click "ﾒｰﾙ送信設定" 1054
wait_window "ﾒｰﾙｻｰﾊﾞｰ情報"
type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1002 127.0.0.1
type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1055 127.0.0.1
type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1056 alice
type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1058 "$PASSWORD" secret
shot server_dialog
click "ﾒｰﾙｻｰﾊﾞｰ情報" 1
wait_window "ﾒｰﾙｻｰﾊﾞｰ情報" gone
click "ﾒｰﾙ送信設定" 1043
wait_window "ﾒｰﾙｱﾄﾞﾚｽ入力"
type_into "ﾒｰﾙｱﾄﾞﾚｽ入力" 1002 Hanako
type_into "ﾒｰﾙｱﾄﾞﾚｽ入力" 1041 "hanako@example.test"
click "ﾒｰﾙｱﾄﾞﾚｽ入力" 1
wait_window "ﾒｰﾙｱﾄﾞﾚｽ入力" gone
shot settings_filled
click "ﾒｰﾙ送信設定" 1
wait_window "ﾒｰﾙ送信設定" gone

BOOK="$GAME/mslot/adrinfo.dat"
[ -f "$BOOK" ] || fail "closing the settings saved no address book"
[ "$(stat -c %s "$BOOK")" = 328 ] || fail "the book holds $(stat -c %s "$BOOK") bytes, not four entries"
grep -rqa "$PASSWORD" "$GAME" && fail "a file of the program folder holds the password"
grep -qa "hanako@example.test" "$BOOK" || fail "the opponent is not in the book"

open_mail_settings
[ "$(text_of "ﾒｰﾙ送信設定" 1002)" = Taro ] || fail "the name was not shown again"
[ "$(text_of "ﾒｰﾙ送信設定" 1041)" = taro@example.test ] || fail "the address was not shown again"
click "ﾒｰﾙ送信設定" 1054
wait_window "ﾒｰﾙｻｰﾊﾞｰ情報"
[ "$(text_of "ﾒｰﾙｻｰﾊﾞｰ情報" 1056)" = alice ] || fail "the account was not shown again"
[ "$(text_of "ﾒｰﾙｻｰﾊﾞｰ情報" 1058)" = "$PASSWORD" ] || fail "the password did not come back from the store"
click "ﾒｰﾙｻｰﾊﾞｰ情報" 2
wait_window "ﾒｰﾙｻｰﾊﾞｰ情報" gone
click "ﾒｰﾙ送信設定" 1
wait_window "ﾒｰﾙ送信設定" gone
stop_game
