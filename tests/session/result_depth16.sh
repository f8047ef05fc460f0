#!/bin/bash
# The result window's graph and cross-fade on a display of 16 bits: a display of its own, the same
# test program.
set -u
BIN=$1
source "$(dirname "$0")/../../tools/wine-env.sh"
unset DISPLAY
start_xvfb 16 || exit 1
trap 'kill "$XVFB_PID" 2>/dev/null' EXIT
cd "$BIN" && RESULT_TEST_DEPTH=16 timeout 100 wine test_result_window.exe \
  --gtest_filter='*CrossFade*:*Wipe*' </dev/null
