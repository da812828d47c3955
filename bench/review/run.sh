#!/usr/bin/env bash
# Analysing a 100-ply game for its review: the built-in search at the review depth on one
# core, and fairy-stockfish at 100 ms per position, with the ratio of the two times; then
# the review's engine search (one process for the game) against a fresh engine process per
# position, with that ratio and whether two runs give the same scores.
# Last line: "review: <built-in analysis time in ms>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
"$BUILD_DIR/bench/review/bench_review"
