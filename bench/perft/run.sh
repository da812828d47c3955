#!/usr/bin/env bash
# Perft 5 from the start position: ours (make and undo at every leaf, no bulk counting)
# against fairy-stockfish's "go perft 5", in the same run. Last line: "perft: ratio",
# our seconds over the engine's seconds (lower is better).
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
ours=$BUILD_DIR/tools/xq-perft/xq-perft
fairy=${XQ_FAIRY_STOCKFISH:-/usr/games/fairy-stockfish}
start="rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C5C1/9/RNBAKABNR w - - 0 1"
expected=133312995

now() { date +%s%N; }

t0=$(now)
count=$("$ours" "$start" 5)
t1=$(now)
if [ "$count" != "$expected" ]; then
  echo "our perft 5 gave $count, expected $expected" >&2
  exit 1
fi

# The engine's start-up is timed alone and taken off its perft run.
t2=$(now)
printf 'uci\nsetoption name UCI_Variant value xiangqi\nisready\nquit\n' | "$fairy" >/dev/null 2>&1
t3=$(now)
out=$(printf 'uci\nsetoption name UCI_Variant value xiangqi\nisready\nposition fen %s\ngo perft 5\nquit\n' "$start" | "$fairy" 2>/dev/null)
t4=$(now)
fairy_count=$(printf '%s\n' "$out" | sed -n 's/^Nodes searched: //p')
if [ "$fairy_count" != "$expected" ]; then
  echo "fairy-stockfish perft 5 gave '$fairy_count', expected $expected" >&2
  exit 1
fi

ours_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
fairy_s=$(awk -v a="$t2" -v b="$t3" -v c="$t4" 'BEGIN { printf "%.3f", ((c - b) - (b - a)) / 1e9 }')
echo "ours: ${ours_s} s (${expected} leaves)"
echo "fairy-stockfish: ${fairy_s} s"
awk -v o="$ours_s" -v f="$fairy_s" 'BEGIN { printf "perft: %.3f\n", o / f }'
