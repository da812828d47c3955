#!/usr/bin/env bash
# Round-trip overhead of one engine request (process start, handshake, "go movetime 100")
# over 20 requests, with the engine the game would use (a packaged one under the build's
# assets, else fairy-stockfish). Last line: "engine: <mean overhead in ms beyond the
# search time>"; the line before gives it as a ratio of the 150 ms goal.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/engine/xq-engine-bench" "$BUILD_DIR/assets" "$@"
