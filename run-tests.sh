#!/bin/bash
# Installs what is missing, builds the hardened test build and runs every test under Wine.
set -euo pipefail
cd "$(dirname "$0")"
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; fi
BUILD_DIR=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/i686-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHARDENED=ON -DBUILD_TESTS=ON >/dev/null
# BUILD_TARGETS (optional): build only these targets, for work on one part of the tree.
if [ -n "${BUILD_TARGETS:-}" ]; then
  # shellcheck disable=SC2086
  cmake --build "$BUILD_DIR" -j"$(nproc)" --target keepalive $BUILD_TARGETS
else
  cmake --build "$BUILD_DIR" -j"$(nproc)"
fi

source tools/wine-env.sh
# The test run only: a silent sound device, chosen through the environment.
export ALSA_CONFIG_PATH="$PWD/tools/asound-null.conf"
export QF_SCRIPTED_MESSAGEBOX=1
# A display of the test run's own unless the caller gives one.
start_xvfb_if_needed
KEEPALIVE_PID=
cleanup() {
  [ -n "$KEEPALIVE_PID" ] && kill "$KEEPALIVE_PID" 2>/dev/null || true
  timeout 30 wineserver -k 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' INT TERM
wine_prefix_ready
timeout 60 wineserver -p </dev/null >/dev/null 2>&1
timeout 120 wine wineboot </dev/null >/dev/null 2>&1
# Start the desktop before the tests: GUI processes racing to create it now and then hang at exit.
READY_FILE="$(cd "$BUILD_DIR" && pwd)/keepalive.ready"
rm -f "$READY_FILE"
wine "$BUILD_DIR/bin/keepalive.exe" "$(winepath -w "$READY_FILE" 2>/dev/null)" </dev/null >/dev/null 2>&1 &
KEEPALIVE_PID=$!
for _ in $(seq 1 300); do [ -e "$READY_FILE" ] && break; sleep 0.1; done
# Under load a Wine process now and then never starts or never exits; such a run is retried once
# (only after a time-out, never after a failure). The count of retried suites is printed, so that a
# growing number of hangs is seen.
CTEST_LOG="$BUILD_DIR/ctest-output.log"
set +e
ctest --test-dir "$BUILD_DIR" -j"$(nproc)" --output-on-failure --timeout 120 --repeat after-timeout:2 "$@" \
  | tee "$CTEST_LOG"
status=${PIPESTATUS[0]}
set -e
retried=$(sed -nE 's/.*Test +#[0-9]+: ([^ ]+) .*\*\*\*Timeout.*/\1/p' "$CTEST_LOG" | sort -u | tr '\n' ' ')
retried_count=$(echo "$retried" | wc -w)
echo "Suites retried after a time-out: $retried_count${retried:+ (${retried% })}"
exit "$status"
