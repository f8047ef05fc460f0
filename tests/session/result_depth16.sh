#!/bin/bash
# The result window's cross-fade on a display of 16 bits: a display of its own, the same test program.
set -u
BIN=$1
source "$(dirname "$0")/../../tools/wine-env.sh"
unset DISPLAY
start_xvfb_depth() {
  local n
  for n in $(seq 141 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1024x768x16 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
      return 1
    fi
  done
  return 1
}
start_xvfb_depth || { echo "no 16-bit display" >&2; exit 1; }
trap 'kill "$XVFB_PID" 2>/dev/null' EXIT
cd "$BIN" && RESULT_TEST_DEPTH=16 timeout 100 wine test_result_window.exe \
  --gtest_filter='*CrossFade*:*Wipe*' </dev/null
