#!/usr/bin/env bash
# The custom endgames' costs: one change on the editor board (place, validate, redraw;
# goal 4 ms at the 95th percentile), opening the custom library with 5000 records (goal
# 150 ms) and importing 100 share codes (goal 50 ms). Each figure is printed with its
# ratio to its goal. Last line: "custom: <open ms>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
if [ -x "$BUILD_DIR/bench/custom/xq-custom-editor-bench" ]; then
  XQ_ASSETS="$BUILD_DIR/assets" "$BUILD_DIR/bench/custom/xq-custom-editor-bench"
fi
exec "$BUILD_DIR/bench/custom/xq-custom-bench" "$@"
