#!/bin/bash
# Sourced by the two-instance tests: $WORK/prefix-a and $WORK/prefix-b, a Wine prefix of its own for
# each peer, booted once and kept between runs; the test ends when one cannot be made.
prepare_prefix() {
  WINEPREFIX="$WORK/prefix-$1" WINE_PREFIX_DIR="$WORK/prefix-$1" bash -c \
    "source '$REPO_DIR/tools/wine-env.sh' && wine_prefix_ready" >"$WORK/prepare-$1.log" 2>&1
}
prepare_prefix a & PA=$!
prepare_prefix b & PB=$!
wait $PA || { echo "prefix a failed"; cat "$WORK/prepare-a.log"; exit 1; }
wait $PB || { echo "prefix b failed"; cat "$WORK/prepare-b.log"; exit 1; }
