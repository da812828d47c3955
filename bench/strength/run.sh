#!/usr/bin/env bash
# Playing strength through the match runner (tools/match), 53 opening lines each played
# with both colours. Two modes:
#   ./bench.sh strength            level 5 ("职业") at its depth with a 1 s cap per move
#                                  against fairy-stockfish at Skill Level 10 and 1 s per
#                                  move, 100 games. Last line: "strength: <Elo difference>".
#   ./bench.sh strength --ladder   each level against the one above it (0-1, ..., 4-5), 50
#                                  games each, with the same cap per move. Last line:
#                                  "ladder: <steps where the higher level scored more>/5".
# XQ_STRENGTH_GAMES, XQ_LADDER_GAMES, XQ_MATCH_CONCURRENCY (4), XQ_MOVE_CAP_MS (1000) and
# XQ_FAIRY_STOCKFISH change the defaults. Game records go to $BUILD_DIR/bench-records/.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
match=$BUILD_DIR/tools/match/xq-match
fairy=${XQ_FAIRY_STOCKFISH:-/usr/games/fairy-stockfish}
conc=${XQ_MATCH_CONCURRENCY:-4}
cap=${XQ_MOVE_CAP_MS:-1000}
records=$BUILD_DIR/bench-records
mkdir -p "$records"

elo_of() { sed -n 's/.*; Elo \(<= \|>= \)\{0,1\}\([-+0-9.]*\) .*/\2/p'; }

if [ "${1:-}" = "--ladder" ]; then
    games=${XQ_LADDER_GAMES:-50}
    won=0
    for low in 0 1 2 3 4; do
        high=$((low + 1))
        line=$("$match" --quiet --games "$games" --concurrency "$conc" \
            --records "$records/ladder-$high-$low.jsonl" \
            "book:level=$high,cap=$cap" "book:level=$low,cap=$cap" | tail -n 1)
        echo "$line"
        elo=$(printf '%s\n' "$line" | elo_of)
        if awk -v e="$elo" 'BEGIN { exit !(e > 0) }'; then won=$((won + 1)); fi
    done
    echo "ladder: $won/5"
    exit 0
fi

games=${XQ_STRENGTH_GAMES:-100}
line=$("$match" --quiet --games "$games" --concurrency "$conc" \
    --records "$records/strength.jsonl" \
    "book:level=5,cap=$cap" "uci:movetime=1000,skill=10,cmd=$fairy" | tail -n 1)
echo "$line"
echo "strength: $(printf '%s\n' "$line" | elo_of)"
