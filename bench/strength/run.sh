#!/usr/bin/env bash
# Playing strength of the six levels, measured with the match runner (tools/match: 53
# opening lines, each with both colours) against fairy-stockfish as the fixed yardstick.
#   ./bench.sh strength            1. each level against fairy-stockfish at one Skill Level
#                                     (XQ_STRENGTH_SKILLS, one per level), both sides at the
#                                     level's own time per move: 300, 450, 800 and 1500 ms
#                                     for levels 0-3; levels 4 and 5 (6 and 12 s) are capped
#                                     at XQ_STRONG_CAP_MS (1000 ms) for level 5 and the
#                                     same share of its budget (500 ms) for level 4;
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
# against its yardstick takes its rating from its ladder neighbour instead. When every level
# is tied to some finite result, all ratings are the weighted least-squares fit of the
# yardstick and ladder results together (fit_ratings.awk).
# XQ_STRENGTH_GAMES (20) and XQ_LADDER_GAMES (20) games per match, XQ_MATCH_CONCURRENCY (4),
# XQ_STRENGTH_SKILLS ("0 0 1 2 5 7"), XQ_STRONG_CAP_MS, XQ_STRENGTH_OUT and
# XQ_FAIRY_STOCKFISH change the defaults. Game records go to $BUILD_DIR/bench-records/.
# XQ_STRENGTH_FROM=FILE keeps the results of an earlier run: a match whose line ("level L
# at T ms vs Skill Level S: result: ..." or "ladder L -> H: result: ...", as this script
# prints them and calibration.txt records them) is in FILE is not played again, so a run
# can replay only some matches (with more games, say) and fit them with the rest.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
match=$BUILD_DIR/tools/match/xq-match
fairy=${XQ_FAIRY_STOCKFISH:-/usr/games/fairy-stockfish}
conc=${XQ_MATCH_CONCURRENCY:-4}
cap=${XQ_STRONG_CAP_MS:-1000}
records=$BUILD_DIR/bench-records
out=${XQ_STRENGTH_OUT:-assets/level_strength.json}
read -r -a skills <<<"${XQ_STRENGTH_SKILLS:-0 0 1 2 5 7}"
budgets=(300 450 800 1500 6000 12000)
mkdir -p "$records"

time_of() {  # level -> ms per move
    local t=${budgets[$1]}
    # The two strong levels keep the ratio of their budgets under the cap (level 5 at the
    # cap, level 4 at half of it): capping both to the same time would measure level 5
    # without the extra thinking time that makes it the stronger level.
    if [ "$1" -ge 4 ] && [ "${budgets[5]}" -gt "$cap" ]; then t=$((t * cap / budgets[5])); fi
    echo "$t"
}
elo_of() { sed -n 's/.*; Elo \(<= \|>= \)\{0,1\}\([-+0-9.]*\) .*/\2/p'; }
half_of() { sed -n 's/.*+\/- \([0-9.]*\) .*/\1/p'; }
fit_input=""  # every match result for fit_ratings.awk
bounded() { grep -q 'Elo [<>]='; }
games_of() { sed -n 's/.*(\([0-9]*\) games).*/\1/p'; }
from=${XQ_STRENGTH_FROM:-}
kept() {  # match key -> its result line from XQ_STRENGTH_FROM, or nothing
    [ -n "$from" ] || return 0
    grep -F -m1 "$1: " "$from" | sed "s/^.*$1: //" || true
}

ladder=()
ladder_games=()
run_ladder() {
    local games=${XQ_LADDER_GAMES:-20} won=0 low high line elo
    for low in 0 1 2 3 4; do
        high=$((low + 1))
        line=$(kept "ladder $low -> $high")
        [ -n "$line" ] || line=$("$match" --quiet --games "$games" --concurrency "$conc" \
            --records "$records/ladder-$high-$low.jsonl" \
            "book:level=$high,cap=$(time_of $high)" "book:level=$low,cap=$(time_of $low)" |
            tail -n 1)
        ladder_games[$low]=$(printf '%s\n' "$line" | games_of)
        echo "ladder $low -> $high: $line"
        elo=$(printf '%s\n' "$line" | elo_of)
        elo=${elo#+}  # JSON numbers carry no plus sign
        ladder[$low]=$elo
        fit_input+="L $low $elo $(printf '%s\n' "$line" | half_of)"$'\n'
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
level_games=()
sure=()
bound=()
for level in 0 1 2 3 4 5; do
    skill=${skills[$level]}
    t=$(time_of "$level")
    line=$(kept "level $level at $t ms vs Skill Level $skill")
    [ -n "$line" ] || line=$("$match" --quiet --games "$games" --concurrency "$conc" \
        --records "$records/strength-$level.jsonl" \
        "book:level=$level,cap=$t" "uci:movetime=$t,skill=$skill,cmd=$fairy" | tail -n 1)
    level_games[$level]=$(printf '%s\n' "$line" | games_of)
    echo "level $level at $t ms vs Skill Level $skill: $line"
    elo=$(printf '%s\n' "$line" | elo_of)
    measured[$level]=$(awk -v s="$skill" -v e="$elo" \
        'BEGIN { printf "%.0f", 1346.6 + 143.4 * (s > 0 ? s ^ 0.806 : 0) + e }')
    if printf '%s\n' "$line" | bounded; then sure[$level]=0; else sure[$level]=1; fi
    fit_input+="Y $level ${measured[$level]} $(printf '%s\n' "$line" | half_of)"$'\n'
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

# Where every level is tied to finite results, the ratings are their weighted fit instead:
# one 20-game match is too coarse to place a level alone, and the fit keeps the order the
# direct ladder games showed. A level's own bound still holds.
fit=$(printf '%s' "$fit_input" | awk -f "$(dirname "$0")/fit_ratings.awk")
if [ "$fit" != none ]; then
    read -r -a fitted <<<"$fit"
    for level in 0 1 2 3 4 5; do
        rating[$level]=$(awk -v v="${fitted[$level]}" -v m="${measured[$level]}" -v b="${bound[$level]}" \
            'BEGIN { if (b == "low" && v < m) v = m; if (b == "high" && v > m) v = m; printf "%.0f", v }')
        source[$level]="fit of all finite matches"
    done
fi

{
    echo "{"
    echo "  \"yardstick\": \"fairy-stockfish Skill Levels, s rated 1346.6 + 143.4 * s^0.806\","
    echo "  \"yardstick_games\": [${level_games[0]}, ${level_games[1]}, ${level_games[2]}, ${level_games[3]}, ${level_games[4]}, ${level_games[5]}],"
    echo "  \"ladder_games\": [${ladder_games[0]}, ${ladder_games[1]}, ${ladder_games[2]}, ${ladder_games[3]}, ${ladder_games[4]}],"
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
