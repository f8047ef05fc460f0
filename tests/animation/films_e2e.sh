#!/bin/bash
# Fights of a real game shown as films under Xvfb, played by clicks only on the data set's small map:
# the person's fighter attacks the computer's infantry from the map and the attack plays its film in
# the two fight windows; then the person ends its turns until a fight of the computer's turn plays its
# film too. Each film's two windows must open at their places, show the film on the screen (changing
# from frame to frame, unlike the map beneath) and close by themselves at its end, with no click;
# frames of the screen and of each window are kept.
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

# The pixels that differ clearly between two pictures of one size: their count, or their share in
# per cent.
clearly_differing() {
  local pixels
  pixels=$(compare -metric AE -fuzz 8% "$OUT/$1.png" "$OUT/$2.png" null: 2>&1 || true)
  echo "${pixels%%.*}"
}
differing_share() {
  echo $(($(clearly_differing "$1" "$2") * 100 / $(identify -format '%[fx:w*h]' "$OUT/$1.png")))
}

# What a person sees of a fight window on the screen: the film, not the map beneath it, in every
# frame; with "moving", a film that changes from frame to frame (the attacker fires in every film,
# while a defender that neither fires back nor is struck stands still). A frame taken as the windows
# closed (only the last) shows the map again and is left out.
#   check_window_on_screen <film> <attacker|defender> <frames> [moving]
check_window_on_screen() {
  local k share film=() moved=0
  for k in $(seq 1 "$3"); do
    share=$(differing_share "$1_$2_beneath" "$1_$2_frame$k")
    [ "$share" -ge 25 ] && film+=("$k")
    [ "$k" -lt "$3" ] && [ "$share" -lt 25 ] &&
      fail "$1: the $2's window on the screen shows what is beneath it in frame $k ($share% differs)"
  done
  [ "${4:-}" = moving ] || return 0
  for k in $(seq 1 $((${#film[@]} - 1))); do
    # A small blast is some hundreds of pixels.
    [ "$(clearly_differing "$1_$2_frame${film[k - 1]}" "$1_$2_frame${film[k]}")" -ge 300 ] && moved=1
  done
  [ "$moved" = 1 ] || fail "$1: the $2's window on the screen stays the same in all ${#film[@]} frames of the film"
}

# watch_film <name> <seconds>: waits up to the time for both fight windows, keeps frames of the screen
# and of each window about 0.6 s apart while they are open (at most ten), then the screen beneath them
# once they have closed by themselves, and checks what the screen showed of them. Returns 1 when no
# film came; the income dialog of the person's next turn (ending the computer's turn) also ends the wait.
watch_film() {
  local until=$((SECONDS + $2)) attacker defender k frames=0
  until [ "$(visible "$DEFENDER" 0)" = 1 ]; do
    alive "the wait for $1"
    [ "$SECONDS" -lt "$until" ] || return 1
    [ "${3:-}" = until-income ] && [ "$(visible "$PICTURE" 1000)" = 1 ] && return 1
    sleep 0.1
  done
  defender=$(window_area "$DEFENDER") || fail "$1: the defender's window went at once"
  attacker=$(window_area "$ATTACKER") || fail "$1: the attacker's window is missing"
  while [ "$frames" -lt 10 ] && { [ "$frames" = 0 ] || [ "$(visible "$DEFENDER" 0)" = 1 ]; }; do
    frames=$((frames + 1))
    import -window root "$OUT/$1_frame$frames.png"
    sleep 0.4
  done
  [ "$frames" -ge 2 ] || fail "$1: the film ended before a second frame was seen"
  # No click ends it: the windows close by themselves at the film's end.
  wait_window "$DEFENDER" gone
  wait_window "$ATTACKER" gone
  # The map beneath, once it has drawn itself where the windows were.
  sleep 1
  import -window root "$OUT/$1_beneath.png"
  for k in $(seq 1 "$frames") beneath; do
    [ "$k" = beneath ] || k=frame$k
    convert "$OUT/$1_$k.png" -crop "$attacker" +repage "$OUT/$1_attacker_$k.png"
    convert "$OUT/$1_$k.png" -crop "$defender" +repage "$OUT/$1_defender_$k.png"
  done
  check_window_on_screen "$1" attacker "$frames" moving
  check_window_on_screen "$1" defender "$frames"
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
