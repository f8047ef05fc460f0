#!/bin/bash
# A person (blue) plays the data set's small map against the computer (red) under Xvfb, by keys and
# clicks only, round after round without saving: in every turn a computer troop is clicked and must not
# be taken, an own troop attacks through the command window and the confirmation, another own troop
# moves, a troop is produced and the turn ends; the computer's turn is watched. The first round's
# action phase is ended by a double click, which must leave the production phase to the person. After
# five rounds the game is saved, the program quits, starts again, resumes the save and two more rounds
# are played the same way. Where the troops stand is read from the program's own autosave at the start
# of each turn (e2estate, with the map's own command logic); clicks are placed through the map view's
# geometry.
#   person_rounds_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"

ROUNDS_BEFORE_SAVE=${ROUNDS_BEFORE_SAVE:-5}
ROUNDS_AFTER_RESUME=${ROUNDS_AFTER_RESUME:-2}

prepare_game "$1" "$2"
export QF_SCRIPTED_MESSAGEBOX=6    # the expected question, ending the turn, is answered yes
# The autosave at the start of each country's turn tells the script where the troops stand.
printf '[Environment]\r\nSimpleMode=0\r\nAutoSave=1\r\nAutoSaveCountry=1\r\n' > "$GAME/hexwar.ini"
cp "$BIN/e2estate.exe" "$GAME/"
launch_game
# The script's person plays to keep going, not to win: against a computer that attacks first it loses its
# capital before the seventh round, so the computer defends.
new_small_game red-defends

round=1
while [ "$round" -le "$ROUNDS_BEFORE_SAVE" ]; do
  play_person_turn "$round"
  watch_computer_turn "round$((round + 1))"
  expect_boxes "the end of round $round" "$END_TURN_QUESTION"
  no_other_windows "the computer's turn of round $round"
  round=$((round + 1))
done

# ---- save, quit, start again and resume ----
save_and_quit e2erounds
expect_boxes "the save and the end"

launch_game
xdotool key alt+f; sleep 0.5; xdotool key o
wait_window "ゲーム再開"
click "ゲーム再開" 1018 item e2erounds.gxm
[ "$(text_of "ゲーム再開" 1017 | sed -n 's/^ターン：//p')" = "$round" ] || fail "the save's preview does not give round $round"
click "ゲーム再開" 1000
wait_window "ゲーム再開" gone
wait_visible "$TOOL" 1015
park
expect_boxes "the resume"

last=$((round + ROUNDS_AFTER_RESUME - 1))
while [ "$round" -le "$last" ]; do
  play_person_turn "$round"
  watch_computer_turn "round$((round + 1))"
  expect_boxes "the end of round $round" "$END_TURN_QUESTION"
  round=$((round + 1))
done
alive "the end"
stop_game
