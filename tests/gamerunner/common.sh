#!/bin/bash
# Sourced by the runner checks: $1 the runner, $2 a work folder made empty; run NAME ARGS... plays one
# game (its own autosave folder, a time-out) into NAME.out with the \r of Wine's console removed.
set -uo pipefail
RUNNER=$1
WORK=$2
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-env.sh"
rm -rf "$WORK"
mkdir -p "$WORK"
win() { winepath -w "$1" 2>/dev/null; }

run() {
  local name=$1
  shift
  timeout 300 wine "$RUNNER" --out "$(win "$WORK/$name")" "$@" >"$WORK/$name.raw" 2>"$WORK/$name.err" </dev/null
  local status=$?
  tr -d '\r' <"$WORK/$name.raw" >"$WORK/$name.out"
  if [ $status -ne 0 ]; then
    echo "run $name failed ($status)"
    cat "$WORK/$name.out" "$WORK/$name.err"
    exit 1
  fi
  grep '^round ' "$WORK/$name.out" >"$WORK/$name.rounds"
}

# One kind of the "  actions:" lines summed over every round and country of a run ("-": not in play).
action_total() {   # name, kind
  sed -n "s/.* $2 \([0-9 -]*\).*/\1/p" "$WORK/$1.out" | awk '{for (i = 1; i <= NF; ++i) s += $i} END {print s + 0}'
}

# Compares two files of round lines; a difference is printed and sets failed=1.
expect_same() {   # what, expected file, actual file
  if ! diff "$2" "$3" >"$WORK/diff.txt"; then
    echo "FAIL: $1"
    cat "$WORK/diff.txt"
    failed=1
  fi
}
