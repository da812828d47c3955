#!/usr/bin/env bash
# The mate solver proving the packaged mates in five with 8 to 10 pieces from scratch,
# against fairy-stockfish finding the same mates, in one run. Last line:
# "endgame_solver: median seconds per proof" (lower is better; the goal is under 1 s).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
cd "$(dirname "$0")/../.."
"$BUILD_DIR/bench/endgame_solver/bench_endgame_solver" assets/endgames_xqdao.json \
  "${XQ_FAIRY_STOCKFISH:-/usr/games/fairy-stockfish}"
