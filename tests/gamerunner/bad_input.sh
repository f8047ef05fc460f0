#!/bin/bash
# Input the runner cannot read ends it with a clear message and a non-zero exit, never a fault: no
# master data beside the program, a map that does not exist, a damaged map, a damaged save, a computer
# country that is not in play or no country.
source "$(dirname "$0")/common.sh"

failed=0
# A copy of the runner in a folder of its own has no data set beside it.
mkdir -p "$WORK/nodata"
cp "$RUNNER" "$WORK/nodata/gamerunner.exe"
head -c 3000 /dev/urandom >"$WORK/damaged.dxm"
printf 'not a saved game' >"$WORK/damaged.sav"

expect_refused() {   # name, the message expected on stderr, runner, arguments...
  local name=$1 message=$2 runner=$3
  shift 3
  timeout 120 wine "$runner" --rounds 1 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null
  local status=$?
  if [ $status -eq 0 ] || [ $status -eq 124 ]; then
    echo "FAIL: $name: exit status $status"
    failed=1
  fi
  if ! grep -q "$message" "$WORK/$name.err"; then
    echo "FAIL: $name: no message \"$message\""
    failed=1
  fi
  if grep -qi "unhandled\|page fault" "$WORK/$name.err"; then
    echo "FAIL: $name: the runner faulted"
    failed=1
  fi
  [ $failed -eq 0 ] || { tr -d '\r' <"$WORK/$name.err" | grep -v '^ \|^$' | head -20; }
}

expect_refused nodata "gamerunner: the master data cannot be read" "$WORK/nodata/gamerunner.exe" --map medium.dxm
expect_refused nomap "gamerunner: cannot load the game" "$RUNNER" --map no-such-map.dxm
expect_refused damagedmap "gamerunner: cannot load the game" "$RUNNER" --map "$(win "$WORK/damaged.dxm")"
expect_refused damagedsave "gamerunner: cannot load the game" "$RUNNER" --load "$(win "$WORK/damaged.sav")"
# The computer's one country: 7 is the last country, out of play on the small map; 8 is no country.
expect_refused outofplay "gamerunner: --computer: country 7 is not in play" "$RUNNER" --map small.dxm --computer 7
expect_refused nocountry "gamerunner: --computer must be a number from 0 to 7" "$RUNNER" --map small.dxm --computer 8

[ $failed -eq 0 ] && echo "every bad input was refused cleanly"
exit $failed
