#!/bin/bash
# The menus driven from the keyboard under Xvfb: a new game on the data set's small map, each popup of
# the menu bar opened with its Alt key (a screenshot of each), then function keys that change the
# view: F9 twice, each time the next view scale, seen as a changed map.
#   menus_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"
start_game "$1" "$2"

# Without a game the popups already open from the keyboard.
xdotool key alt+g; sleep 0.7
shot menu_game_no_game
xdotool key Escape Escape; sleep 0.3

new_small_game
sleep 2

for popup in f:file i:info s:search w:window v:view g:game h:help; do
  key=${popup%%:*}
  name=${popup##*:}
  xdotool key "alt+$key"; sleep 0.7
  shot "menu_$name"
  xdotool key Escape Escape; sleep 0.4
done

# The map area of the screen, before and after a function key.
map_crop() { import -window root -crop 560x400+240+120 "$OUT/$1.png"; }
changed() {
  local pixels
  pixels=$(compare -metric AE "$OUT/$1.png" "$OUT/$2.png" null: 2>&1 || true)
  [ "${pixels%%.*}" -gt 100 ] 2>/dev/null
}
map_crop view_before
xdotool key F9; sleep 2
map_crop view_after_f9
changed view_before view_after_f9 || fail "F9 did not change the view scale"
xdotool key F9; sleep 2
map_crop view_after_second_f9
changed view_after_f9 view_after_second_f9 || fail "a second F9 did not change the view scale"
shot after_function_keys

stop_game
