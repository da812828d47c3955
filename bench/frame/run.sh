#!/usr/bin/env bash
# Paint time of the game board at 1080 x 1920 with all 32 pieces, a selected piece with
# its targets, both last-move ink groups and two live ripples, offscreen. Prints the mean
# and the 95th percentile; the last line is "frame: <p95 ms>" (goal: under 8 ms).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build tree}"
export QT_QPA_PLATFORM=offscreen
exec "$BUILD_DIR/bench/frame/bench_frame" "$@"
