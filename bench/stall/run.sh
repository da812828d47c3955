#!/usr/bin/env bash
# The game screen's longest main-thread stall while the built-in opponent searches for
# 12 s (an endgame search at full strength from a crowded middle game): every 16 ms frame
# polls the search and a press reaches the board. Last line: "stall: <longest ms>"; the
# line before gives it as a ratio of the 16 ms goal.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/stall/xq-stall-bench" "$BUILD_DIR/assets" "$@"
