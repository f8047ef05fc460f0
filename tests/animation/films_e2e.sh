#!/bin/bash
# Fights of a real game shown as films under Xvfb, played by clicks only on the data set's small map:
# the person's fighter attacks the computer's infantry from the map and the attack plays its film in
# the two fight windows; then the person ends its turns until a fight of the computer's turn plays its
# film too. Each film's two windows must open at their places and close by themselves at its end,
# with no click; three frames of the screen and of each window are kept.
#   films_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/../session/e2e/e2e_play.sh"

ATTACKER="攻撃側"
DEFENDER="防御側"

# The place of a window as "width x height + left + top" for import's crop, or nothing.
window_area() {
  local centre size
  centre=$(timeout 20 wine "$GEOM" "$1" 0 | tr -d '\r') || return 1
  size=$(timeout 20 wine "$GEOM" "$1" 0 size | tr -d '\r') || return 1
  echo "${size% *}x${size#* }+$((${centre% *} - ${size% *} / 2))+$((${centre#* } - ${size#* } / 2))"
}

# watch_film <name> <seconds>: waits up to the time for both fight windows, keeps three frames of the
# screen and of each window about a second apart, and waits for the windows to close. Returns 1 when no
# film came; the income dialog of the person's next turn (ending the computer's turn) also ends the wait.
watch_film() {
  local until=$((SECONDS + $2)) attacker defender k
  until [ "$(visible "$DEFENDER" 0)" = 1 ]; do
    alive "the wait for $1"
    [ "$SECONDS" -lt "$until" ] || return 1
    [ "${3:-}" = until-income ] && [ "$(visible "$PICTURE" 1000)" = 1 ] && return 1
    sleep 0.1
  done
  defender=$(window_area "$DEFENDER") || fail "$1: the defender's window went at once"
  attacker=$(window_area "$ATTACKER") || fail "$1: the attacker's window is missing"
  for k in 1 2 3; do
    import -window root "$OUT/$1_frame$k.png"
    import -window root -crop "$attacker" "$OUT/$1_attacker$k.png"
    import -window root -crop "$defender" "$OUT/$1_defender$k.png"
    sleep 1
  done
  # No click ends it: the windows close by themselves at the film's end.
  wait_window "$DEFENDER" gone
  wait_window "$ATTACKER" gone
  return 0
}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the turn-end question is answered yes
launch_game
new_small_game

# ---- the fighter housed at the airport (3 13) flies to 13 10 and attacks the infantry at 14 10 ----
open_commands 3 13 13 10
click "$COMMANDS" 1000              # 攻撃: the targets are marked
wait_window "$COMMANDS" gone
click_hex 14 10
wait_window "$PICTURE"
wait_visible "$PICTURE" 1001
click "$PICTURE" 1000               # 決定
watch_film person_attack 30 || fail "the person's attack played no film"
settle "the person's film"
alive "the person's film"
expect_boxes "the person's attack"

# ---- the turns end until the computer fights in sight of the person ----
computer_film=0
for round in 1 2 3 4; do
  focus_main
  click "$TOOL" 1015                # 行動フェイズ終了
  wait_visible "$TOOL" 1016
  click "$TOOL" 1016                # 生産フェイズ終了: ends the turn after the question
  watch_film "computer_round$round" 180 until-income && computer_film=1
  # The computer's turn ends with the income dialog of the person's next turn.
  until=$((SECONDS + 180))
  until [ "$(visible "$PICTURE" 1000)" = 1 ]; do
    alive "the computer's turn of round $round"
    [ "$SECONDS" -lt "$until" ] || fail "the computer's turn of round $round did not end"
    sleep 0.5
  done
  click "$PICTURE" 1000
  wait_window "$PICTURE" gone
  wait_visible "$TOOL" 1015
  park
  expect_boxes "round $round" "$END_TURN_QUESTION"
  [ "$computer_film" = 1 ] && break
done
[ "$computer_film" = 1 ] || fail "no fight of the computer's turns played a film"
alive "the computer's film"
echo "films shown: the person's attack and the computer's round $round"
stop_game
