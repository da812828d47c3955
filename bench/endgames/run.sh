#!/usr/bin/env bash
# Opening the endgame menu with 5000 puzzles and filtering its list on a keystroke. Last
# line: "endgames: <open ms>"; the lines before give both figures as ratios of their goals
# (150 ms and 10 ms).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/endgames/xq-endgames-bench" "$@"
