#!/usr/bin/env bash
# Playing strength of the six levels, measured with the match runner (tools/match: 53
# opening lines, each with both colours) against fairy-stockfish as the fixed yardstick.
#   ./bench.sh strength            1. each level against fairy-stockfish at one Skill Level
#                                     (XQ_STRENGTH_SKILLS, one per level), both sides at the
#                                     level's own time per move: 300, 450, 800 and 1500 ms
#                                     for levels 0-3; levels 4 and 5 (6 and 12 s) are capped
#                                     at XQ_STRONG_CAP_MS (1000 ms);
#                                  2. the ladder: each level against the one above it at the
#                                     same times;
#                                  3. each level's rating, written to
#                                     assets/level_strength.json for the level picker.
#                                  Last line: "strength: <level 5's rating>".
#   ./bench.sh strength --ladder   the ladder alone. Last line: "ladder: <steps where the
#                                  higher level scored more>/5".
# Ratings: Skill Level s counts as 1346.6 + 143.4 * s^0.806 (the engine family's own
# mapping between UCI_Elo and Skill Level; this engine reports UCI_Elo 1350..2850), and a
# level is that plus the Elo difference it scored. A level that wins or loses every game
# against its yardstick takes its rating from its ladder neighbour instead.
# XQ_STRENGTH_GAMES (20) and XQ_LADDER_GAMES (20) games per match, XQ_MATCH_CONCURRENCY (4),
# XQ_STRENGTH_SKILLS ("0 0 1 3 5 7"), XQ_STRONG_CAP_MS, XQ_STRENGTH_OUT and
# XQ_FAIRY_STOCKFISH change the defaults. Game records go to $BUILD_DIR/bench-records/.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
match=$BUILD_DIR/tools/match/xq-match
fairy=${XQ_FAIRY_STOCKFISH:-/usr/games/fairy-stockfish}
conc=${XQ_MATCH_CONCURRENCY:-4}
cap=${XQ_STRONG_CAP_MS:-1000}
records=$BUILD_DIR/bench-records
out=${XQ_STRENGTH_OUT:-assets/level_strength.json}
read -r -a skills <<<"${XQ_STRENGTH_SKILLS:-0 0 1 3 5 7}"
budgets=(300 450 800 1500 6000 12000)
mkdir -p "$records"

time_of() {  # level -> ms per move
    local t=${budgets[$1]}
    if [ "$1" -ge 4 ] && [ "$t" -gt "$cap" ]; then t=$cap; fi
    echo "$t"
}
elo_of() { sed -n 's/.*; Elo \(<= \|>= \)\{0,1\}\([-+0-9.]*\) .*/\2/p'; }
bounded() { grep -q 'Elo [<>]='; }

ladder=()
run_ladder() {
    local games=${XQ_LADDER_GAMES:-20} won=0 low high line elo
    for low in 0 1 2 3 4; do
        high=$((low + 1))
        line=$("$match" --quiet --games "$games" --concurrency "$conc" \
            --records "$records/ladder-$high-$low.jsonl" \
            "book:level=$high,cap=$(time_of $high)" "book:level=$low,cap=$(time_of $low)" |
            tail -n 1)
        echo "ladder $low -> $high: $line"
        elo=$(printf '%s\n' "$line" | elo_of)
        elo=${elo#+}  # JSON numbers carry no plus sign
        ladder[$low]=$elo
        if awk -v e="$elo" 'BEGIN { exit !(e > 0) }'; then won=$((won + 1)); fi
    done
    ladder_won=$won
}

if [ "${1:-}" = "--ladder" ]; then
    run_ladder
    echo "ladder: $ladder_won/5"
    exit 0
fi

games=${XQ_STRENGTH_GAMES:-20}
measured=()
sure=()
bound=()
for level in 0 1 2 3 4 5; do
    skill=${skills[$level]}
    t=$(time_of "$level")
    line=$("$match" --quiet --games "$games" --concurrency "$conc" \
        --records "$records/strength-$level.jsonl" \
        "book:level=$level,cap=$t" "uci:movetime=$t,skill=$skill,cmd=$fairy" | tail -n 1)
    echo "level $level at $t ms vs Skill Level $skill: $line"
    elo=$(printf '%s\n' "$line" | elo_of)
    measured[$level]=$(awk -v s="$skill" -v e="$elo" \
        'BEGIN { printf "%.0f", 1346.6 + 143.4 * (s > 0 ? s ^ 0.806 : 0) + e }')
    if printf '%s\n' "$line" | bounded; then sure[$level]=0; else sure[$level]=1; fi
    # The direction of a bound: a rating taken from the ladder never contradicts it.
    bound[$level]=none
    if printf '%s\n' "$line" | grep -q 'Elo >='; then bound[$level]=low; fi
    if printf '%s\n' "$line" | grep -q 'Elo <='; then bound[$level]=high; fi
done
run_ladder

# Levels without a finite result take their neighbour's rating and the ladder step, kept
# on the right side of their own bound.
rating=("${measured[@]}")
source=()
for level in 0 1 2 3 4 5; do source[$level]="Skill Level ${skills[$level]}"; done
from_ladder() {  # level, neighbour's rating, step (neighbour minus level)
    awk -v r="$2" -v d="$3" -v m="${measured[$1]}" -v b="${bound[$1]}" 'BEGIN {
        v = r - d
        if (b == "low" && v < m) v = m
        if (b == "high" && v > m) v = m
        printf "%.0f", v }'
}
for level in 4 3 2 1 0; do
    if [ "${sure[$level]}" = 0 ] && [ "${sure[$((level + 1))]}" = 1 ]; then
        rating[$level]=$(from_ladder "$level" "${rating[$((level + 1))]}" "${ladder[$level]}")
        sure[$level]=1
        source[$level]="ladder from level $((level + 1))"
    fi
done
for level in 1 2 3 4 5; do
    if [ "${sure[$level]}" = 0 ] && [ "${sure[$((level - 1))]}" = 1 ]; then
        step=$(awk -v d="${ladder[$((level - 1))]}" 'BEGIN { print -d }')
        rating[$level]=$(from_ladder "$level" "${rating[$((level - 1))]}" "$step")
        sure[$level]=1
        source[$level]="ladder from level $((level - 1))"
    fi
done

{
    echo "{"
    echo "  \"yardstick\": \"fairy-stockfish Skill Levels, s rated 1346.6 + 143.4 * s^0.806\","
    echo "  \"games_per_match\": $games,"
    echo "  \"strong_levels_cap_ms\": $cap,"
    echo "  \"ladder\": [${ladder[0]}, ${ladder[1]}, ${ladder[2]}, ${ladder[3]}, ${ladder[4]}],"
    echo "  \"levels\": ["
    for level in 0 1 2 3 4 5; do
        sep=","
        [ "$level" = 5 ] && sep=""
        echo "    {\"level\": $level, \"elo\": ${rating[$level]}, \"time_ms\": $(time_of "$level"), \"from\": \"${source[$level]}\"}$sep"
    done
    echo "  ]"
    echo "}"
} >"$out"
for level in 0 1 2 3 4 5; do
    echo "level $level: ${rating[$level]} (${source[$level]})"
done
echo "written: $out"
echo "strength: ${rating[5]}"
