#!/bin/bash
# Installs what is missing, builds the game and starts it under Wine on the user's display.
set -euo pipefail
cd "$(dirname "$0")"
if [ "$(id -u)" = 0 ]; then bash tools/install-deps.sh; fi
cmake -S . -B build/game -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/i686-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/game -j"$(nproc)"
source tools/wine-env.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY to the X display the game should open on." >&2
  exit 1
fi
wine_prefix_ready
# Without a sound card Wine's DirectMusic faults at start; a silent device keeps the game running.
if [ ! -d /dev/snd ] && [ -z "${ALSA_CONFIG_PATH:-}" ]; then
  export ALSA_CONFIG_PATH="$PWD/tools/asound-null.conf"
fi
cd build/game/bin
exec wine hexwar.exe "$@"
