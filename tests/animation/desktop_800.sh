#!/bin/bash
# The fight windows on an 800 × 600 desktop: a display of its own, the same test program.
set -u
BIN=$1
source "$(dirname "$0")/../../tools/wine-env.sh"
unset DISPLAY
XVFB_SIZE=800x600 start_xvfb 24 || exit 1
trap 'kill "$XVFB_PID" 2>/dev/null' EXIT
cd "$BIN" && timeout 100 wine test_animation_gui.exe --gtest_filter='*PlacedForTheDesktop*' </dev/null
