#!/bin/bash
# Sourced by the two-instance tests: $WORK/prefix-a and $WORK/prefix-b, a Wine prefix of its own for
# each peer; the test ends when one cannot be made.
source "$(dirname "${BASH_SOURCE[0]}")/prefix_setup.sh"
prepare_prefix a & PA=$!
prepare_prefix b & PB=$!
wait $PA || { echo "prefix a failed"; cat "$WORK/prepare-a.log"; exit 1; }
wait $PB || { echo "prefix b failed"; cat "$WORK/prepare-b.log"; exit 1; }
