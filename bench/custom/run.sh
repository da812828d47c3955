#!/usr/bin/env bash
# Opening the custom library with 5000 records and importing 100 share codes. Last line:
# "custom: <open ms>"; the lines before give both figures as ratios of their goals (150 ms
# and 50 ms).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/custom/xq-custom-bench" "$@"
