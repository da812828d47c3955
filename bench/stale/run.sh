#!/usr/bin/env bash
# How long a stale built-in search holds up the next one: a full-strength search (the
# 12 s middle game searched as an endgame) is running when the player starts a new 职业
# game as Black; measured from the new game to the moment the computer's next search
# starts, over several rounds, and the time the session takes to close during such a
# search. Last line: "stale: <longest ms>"; the line before gives it as a ratio of the
# 20 ms goal.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/stale/xq-stale-bench" "$BUILD_DIR/assets" "$@"
