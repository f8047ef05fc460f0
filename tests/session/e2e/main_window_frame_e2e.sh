#!/bin/bash
# The game screen's frame as a person changes it under Xvfb: a new game on the data set's small map,
# the window maximised by a double click on its caption keeps the caption on the screen, and after the
# window is restored and made smaller by dragging its lower edge the information panel shows its
# picture at once (screenshots of each step).
#   main_window_frame_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_play.sh"
start_game "$1" "$2"
new_small_game
sleep 2
shot frame_start

frame() { timeout 20 wine "$GEOM" "$MAIN" 0 frame | tr -d '\r'; }
# The share of pure black pixels in the information panel, in per cent (the minimap's empty area
# around a small map is black: about 13 of them).
panel_black() {
  local f left top
  f=($(frame))
  left=${f[4]}; top=${f[5]}
  import -window root -crop "216x$(( ${f[3]} - top - 8 ))+$left+$top" "$OUT/$1.png"
  convert "$OUT/$1.png" -fill white +opaque black -colorspace gray -format "%[fx:int(100*(1-mean))]" info:
}

read -r -a before <<<"$(frame)"
echo "start: ${before[*]}"
# A double click on the caption maximises.
xdotool mousemove $(( (before[0] + before[2]) / 2 )) $(( before[1] + (before[5] - before[1]) / 3 )) click --repeat 2 --delay 80 1
sleep 2
shot frame_maximised
read -r -a maximised <<<"$(frame)"
echo "maximised: ${maximised[*]}"
[ "${maximised[6]}" = 1 ] || fail "the double click on the caption did not maximise the window"
border=$(( before[4] - before[0] ))
black=$(panel_black panel_maximised)
echo "panel black after maximising: $black%"
[ "$black" -lt 30 ] || fail "the information panel is $black% black after maximising"
[ "${maximised[1]}" -ge $(( -border )) ] || fail "the maximised window's caption starts at y ${maximised[1]}, off the screen"

# A second double click restores; the lower edge dragged up makes the window smaller.
xdotool mousemove $(( (maximised[0] + maximised[2]) / 2 )) $(( maximised[1] + (maximised[5] - maximised[1]) / 3 )) click --repeat 2 --delay 80 1
sleep 2
read -r -a restored <<<"$(frame)"
echo "restored: ${restored[*]}"
[ "${restored[6]}" = 0 ] || fail "the second double click did not restore the window"
# drag_edge <bottom|right> <pixels> <name>: the edge dragged by the pixels as a person drags it; the
# frame must change that way and the panel then shows its picture.
drag_edge() {
  local side=$1 step=$2 name=$3 edge now after changed black
  read -r -a now <<<"$(frame)"
  if [ "$side" = bottom ]; then
    edge=$(( now[3] - border / 2 - 1 ))
    xdotool mousemove 500 "$edge" sleep 0.3 mousedown 1 sleep 0.3 mousemove 500 $(( edge + step / 2 )) sleep 0.3 \
      mousemove 500 $(( edge + step )) sleep 0.3 mouseup 1
  else
    edge=$(( now[2] - border / 2 - 1 ))
    xdotool mousemove "$edge" 300 sleep 0.3 mousedown 1 sleep 0.3 mousemove $(( edge + step / 2 )) 300 sleep 0.3 \
      mousemove $(( edge + step )) 300 sleep 0.3 mouseup 1
  fi
  sleep 2
  shot "frame_$name"
  read -r -a after <<<"$(frame)"
  echo "$name: ${after[*]}"
  if [ "$side" = bottom ]; then changed=$(( after[3] - now[3] )); else changed=$(( after[2] - now[2] )); fi
  [ $(( changed * step )) -gt 0 ] || fail "dragging the $side edge by $step did not change the window that way"
  black=$(panel_black "panel_$name")
  echo "panel black after $name: $black%"
  [ "$black" -lt 30 ] || fail "the information panel is $black% black after $name"
}
drag_edge bottom -150 smaller
drag_edge bottom 120 taller
drag_edge right -200 narrower
drag_edge right 150 wider
stop_game
