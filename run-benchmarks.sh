#!/bin/bash
# Installs what is missing, builds the benchmarks optimised (without the test build's checks) and runs
# them under Wine. They print times and ratios; nothing here passes or fails on a time.
set -euo pipefail
cd "$(dirname "$0")"
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; fi
BUILD_DIR=${BUILD_DIR:-build/bench}
# The benchmarks run over the tests' fixture game, so the test tree is configured (not built).
cmake -S . -B "$BUILD_DIR" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/i686-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DHARDENED=OFF -DBUILD_TESTS=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target bench_moverange bench_combat bench_maprender bench_clash_view gamerunner data_master data_maps
source tools/wine-env.sh
# The map renders need a display of their own unless the caller gives one, larger than their 1024 x 768
# client area.
export XVFB_SIZE=${XVFB_SIZE:-1280x1024}
start_xvfb_if_needed
wine_prefix_ready
cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
timeout 600 wine "$BUILD_DIR/bin/bench_moverange.exe" </dev/null
timeout 600 wine "$BUILD_DIR/bin/bench_combat.exe" </dev/null
timeout 600 wine "$BUILD_DIR/bin/bench_maprender.exe" </dev/null
timeout 600 wine "$BUILD_DIR/bin/bench_clash_view.exe" </dev/null
# The game runner on the medium map: its own folder for the autosaves, only the timing line printed.
RUNNER_OUT="$BUILD_DIR/gamerunner-bench"
rm -rf "$RUNNER_OUT"
(cd "$BUILD_DIR/bin" && timeout 600 wine gamerunner.exe --map medium.dxm --rounds 30 --bench \
   --out "$(winepath -w "../gamerunner-bench" 2>/dev/null)" </dev/null | grep '^game runner')
# The computer player on the medium map, pauses off: a country turn beside one movement range per
# troop of that country.
rm -rf "$RUNNER_OUT"
(cd "$BUILD_DIR/bin" && timeout 600 wine gamerunner.exe --map medium.dxm --player computer --rounds 10 --bench \
   --out "$(winepath -w "../gamerunner-bench" 2>/dev/null)" </dev/null | grep '^game runner: computer')
