# Shared by the mail scripts: the mail settings opened from the mail menu and typed as a person would.
open_mail_settings() {
  focus_main
  xdotool key alt+f; sleep 0.5; xdotool key l; sleep 0.5; xdotool key i
  wait_window "ﾒｰﾙ送信設定"
}
type_into() {   # title, edit id, text, [secret: a password edit, whose text is not read back]
  local attempt
  for attempt in 1 2 3; do
    click "$1" "$2"
    xdotool key ctrl+a BackSpace
    xdotool type --delay 40 "$3"
    sleep 0.3
    # On a loaded machine the keys now and then reach the dialog before its edit has the focus.
    [ "${4:-}" = secret ] || [ "$(text_of "$1" "$2")" = "$3" ] && return 0
  done
  fail "$1: item $2 does not hold what was typed: $(text_of "$1" "$2")"
}
# fill_mail_settings <own name> <own address> <server> <account> <password> <opponent> <opponent address>:
# the own entry, the server dialog and one opponent through the address input; closing saves the book.
fill_mail_settings() {
  open_mail_settings
  type_into "ﾒｰﾙ送信設定" 1002 "$1"
  type_into "ﾒｰﾙ送信設定" 1041 "$2"
  click "ﾒｰﾙ送信設定" 1054
  wait_window "ﾒｰﾙｻｰﾊﾞｰ情報"
  type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1002 "$3"
  type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1055 "$3"
  type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1056 "$4"
  type_into "ﾒｰﾙｻｰﾊﾞｰ情報" 1058 "$5" secret
  click "ﾒｰﾙｻｰﾊﾞｰ情報" 1
  wait_window "ﾒｰﾙｻｰﾊﾞｰ情報" gone
  click "ﾒｰﾙ送信設定" 1043
  wait_window "ﾒｰﾙｱﾄﾞﾚｽ入力"
  type_into "ﾒｰﾙｱﾄﾞﾚｽ入力" 1002 "$6"
  type_into "ﾒｰﾙｱﾄﾞﾚｽ入力" 1041 "$7"
  click "ﾒｰﾙｱﾄﾞﾚｽ入力" 1
  wait_window "ﾒｰﾙｱﾄﾞﾚｽ入力" gone
  shot settings_filled
  click "ﾒｰﾙ送信設定" 1
  wait_window "ﾒｰﾙ送信設定" gone
}
