#!/bin/bash
# Sourced by the network tests: prepare_prefix ROLE makes $WORK/prefix-ROLE, a Wine prefix of the peer's
# own, booted once and kept between runs, logging to $WORK/prepare-ROLE.log.
prepare_prefix() {
  WINEPREFIX="$WORK/prefix-$1" WINE_PREFIX_DIR="$WORK/prefix-$1" bash -c \
    "source '$REPO_DIR/tools/wine-env.sh' && wine_prefix_ready" >"$WORK/prepare-$1.log" 2>&1
}
