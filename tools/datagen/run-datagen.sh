#!/bin/bash
# Runs datagen (a Windows program) under Wine for the build:  run-datagen.sh <datagen.exe> <args...>
# It uses a Wine prefix of its own, never a test run's: a test run's server must start with its display.
# The prefix is made on first use and shared by the build folders; a lock keeps two builds from making it at once.
set -euo pipefail
exe=$1
shift
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
export WINE_PREFIX_DIR=${HEXWAR_TOOL_PREFIX:-$REPO/.wine-tools}
source "$REPO/tools/wine-env.sh"
unset DISPLAY
mkdir -p "$WINEPREFIX"
exec 9<"$WINEPREFIX"
flock 9
wine_prefix_ready
# Wine reads Unix paths given as Z: paths.
args=()
for arg in "$@"; do
  case $arg in
    /*) args+=("Z:$arg") ;;
    *) args+=("$arg") ;;
  esac
done
log=$(mktemp)
status=0
timeout 300 wine "$exe" "${args[@]}" </dev/null >"$log" 2>&1 || status=$?
if [ "$status" != 0 ]; then
  cat "$log" >&2
  echo "datagen failed (exit $status)" >&2
fi
rm -f "$log"
exit "$status"
