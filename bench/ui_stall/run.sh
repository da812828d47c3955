#!/usr/bin/env bash
# The real window's longest event-loop stall while the built-in opponent searches for
# 12 s (a full-strength endgame search from a crowded middle game), offscreen: the Qt
# event loop runs as in the game, with the game's own scheduler, every frame repaints the
# board and a press reaches it. Last line: "ui_stall: <longest ms>" (goal: under 16 ms).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build tree}"
export QT_QPA_PLATFORM=offscreen
exec "$BUILD_DIR/bench/ui_stall/bench_ui_stall" "$BUILD_DIR/assets" "$@"
