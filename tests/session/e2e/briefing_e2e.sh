#!/bin/bash
# The data set's scenario briefing under Xvfb, driven like a person: the scenario is chosen in the
# new-game dialog, each page set of its briefing is shown (one screenshot each), and a right click on
# the booklet backs out to the new-game dialog. Click positions come from the program's own windows.
#   briefing_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"
start_game "$1" "$2"

xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1003                 # シナリオ
click "新規ゲーム" 1018 item scenario.dxs
click "新規ゲーム" 1000
wait_window "ブリーフィング"
sleep 1
shot briefing_news
click "ブリーフィング" 1001             # next: the mission set
sleep 1
shot briefing_mission
click "ブリーフィング" 1001             # next: the final set
sleep 1
shot briefing_final
[ "$(visible "ブリーフィング" 1002)" = 1 ] || fail "the final page has no start button"
# A right click anywhere on the booklet backs out: the new-game dialog opens again on the scenarios.
at=$(timeout 20 wine "$GEOM" "ブリーフィング" 0)
# shellcheck disable=SC2086
xdotool mousemove $at click 3
wait_window "ブリーフィング" gone
wait_window "新規ゲーム"
timeout 20 wine "$GEOM" "新規ゲーム" 1018 item scenario.dxs >/dev/null || fail "the new-game dialog did not reopen on the scenarios"
shot back_to_new_game
click "新規ゲーム" 1001
stop_game
