#!/usr/bin/env bash
# The review screen's responsiveness while a 100-move game is analysed: the session's
# longest main-thread stall (each 16 ms frame polls the analysis thread and steps the
# review), with the analysis times of the built-in search (one thread) and of
# fairy-stockfish at the review's node count a position on the same game. Last line: "review_stall:
# <longest ms>"; the lines before give the times, their ratio and the stall's ratio to
# the 16 ms goal.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/review_stall/xq-review-stall-bench" "$BUILD_DIR/assets" "$@"
