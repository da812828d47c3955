#!/usr/bin/env bash
# Regenerates both packaged puzzle collections from fixed seeds:
#   tools/endgame_gen/generate.sh BUILD_DIR
# Runs in phases of niced processes (at most six at a time), then assembles the parts into
# assets/endgames_xqdao.json and assets/endgames_lanke.json:
#   short      two processes make the mates of one to four moves (quotas, quickly met);
#   long       three look for mates of five to seven moves within a fixed number of tries;
#   practical  one has fairy-stockfish confirm practical endings (in parallel).
# Mates of seven moves with a unique key at every turn are rare in random material; the
# generator's --attack RNN (a chariot and two horses) and --search-lines options find
# more of them, at a far higher cost per puzzle.
# Every limit is a count (puzzles, tries, nodes), never a time, so the same seeds give the
# same files. Set XQ_PUZZLE_PARTS to keep the parts and logs.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: generate.sh BUILD_DIR}
seed=${XQ_PUZZLE_SEED:-20261230}
tool=$build/tools/endgame_gen/xq-endgames
parts=${XQ_PUZZLE_PARTS:-$(mktemp -d)}
mkdir -p "$parts"
run() { nice -n 10 "$tool" "$@"; }

rm -f "$parts/practical.jsonl"
run practical --seed "$((seed + 2))" --count 16 --nodes 4000000 \
  --out "$parts/practical.jsonl" 2>"$parts/practical.log" &
practical=$!

pids=()
for i in 0 1; do
  run generate --seed "$seed" --worker "$i" --workers 2 --want 1:330,2:300,3:260,4:120 \
    --tries 400000 --out "$parts/short$i.jsonl" 2>"$parts/short$i.log" &
  pids+=($!)
done
for i in 0 1 2; do
  run generate --seed "$((seed + 1))" --worker "$i" --workers 3 --want 5:60,6:25,7:15 \
    --tries 59935 --out "$parts/long$i.jsonl" 2>"$parts/long$i.log" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

wait "$practical"

grep -h "kept" "$parts"/*.log || true
"$tool" assemble --xqdao assets/endgames_xqdao.json --lanke assets/endgames_lanke.json \
  --practical "$parts/practical.jsonl" "$parts"/short*.jsonl "$parts"/long*.jsonl
