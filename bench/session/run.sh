#!/usr/bin/env bash
# Decoding a saved game of 4096 moves, and one executed move with its bookkeeping and
# store write at the end of a 4000-move game. Last line: "session: <decode ms>"; the
# lines before give both figures as ratios of their goals (50 ms and 5 ms).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/session/xq-session-bench" "$@"
