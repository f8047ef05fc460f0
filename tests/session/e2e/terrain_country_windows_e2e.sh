#!/bin/bash
# The country information window and the terrain windows of a game in play under Xvfb: a new game on the
# data set's small map; then the country table, the terrain list (with its display-items window shown by
# its ">>" button) and the movement-cost, avoidance and transport tables opened from the information
# menu by keys, a screenshot of each, and each closed by the same command.
#   terrain_country_windows_e2e.sh <bin folder> <output folder>
set -euo pipefail
source "$(dirname "$0")/e2e_common.sh"

TOOL=class:VRHC_TOOLWINDOW_CNAME
LAND_LIST=class:VRHC_LANDLISTWINDOW_CNAME
LAND_OPTIONS=class:VRHC_LANDLISTOPTIONWINDOW_CNAME

# info_command <menu key>: the information menu's command with that key.
info_command() {
  focus_main
  xdotool key alt+i; sleep 0.6; xdotool key "$1"; sleep 1
}

prepare_game "$1" "$2"
launch_game
xdotool key alt+f; sleep 0.5; xdotool key n
wait_window "新規ゲーム"
click "新規ゲーム" 1018 item small.dxm
click "新規ゲーム" 1000
wait_window "マップ設定一覧"
click "マップ設定一覧" 1314          # 設定変更
wait_window "マップ設定変更"
click "マップ設定変更" 1395
wait_window "マップ設定変更" gone
wait_visible "$TOOL" 1015

for window in c:陣営情報 l:地形情報 m:地形移動表 a:地形回避表 y:輸送可能地形（搭載及び発進が可能となる地形）; do
  key=${window%%:*}
  title=${window##*:}
  info_command "$key"
  wait_window "$title"
  sleep 1
  shot "window_$key"
  if [ "$key" = l ]; then
    # The display-items window stays hidden until ">>" shows it beside the list.
    [ "$(visible "$LAND_OPTIONS" 0)" = 0 ] || fail "the display-items window shows before it is asked for"
    click "$LAND_LIST" 1003
    wait_visible "$LAND_OPTIONS" 1004
    sleep 0.5
    shot "window_l_items"
  fi
  info_command "$key"
  wait_window "$title" gone
done
[ "$(visible "$LAND_OPTIONS" 0)" = 0 ] || fail "the display-items window outlived the terrain list"

stop_game
