#!/usr/bin/env bash
# Regenerates both packaged puzzle collections from fixed seeds:
#   tools/endgame_gen/generate.sh BUILD_DIR
# Runs in phases of niced processes (at most six at a time), then assembles the parts into
# assets/endgames_xqdao.json and assets/endgames_lanke.json:
#   short      two processes make the mates of one to four moves (quotas, quickly met);
#   long       three look for mates of five to seven moves within a fixed number of tries;
#   practical  one has fairy-stockfish confirm practical endings (in parallel);
#   sevens     mates of seven moves, in two waves of at most five processes.
# Mates of seven moves with a unique key at every turn are rare in random material, and
# their proofs that no shorter mate exists outgrow the default budget: the sevens phase
# draws a chariot and two horses (--attack RNN), searches every longest defence for the
# main line (--search-lines) and allows 60 million nodes a proof.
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

# Seven-move mates: seed offset, workers, puzzles wanted in all.
sevens() {
  local i
  for ((i = 0; i < $2; i++)); do
    run generate --seed "$((seed + $1))" --worker "$i" --workers "$2" --want "7:$3" \
      --attack RNN --search-lines 1 --proof-nodes 60000000 --tries 200000 \
      --out "$parts/seven$1_$i.jsonl" 2>"$parts/seven$1_$i.log" &
    pids+=($!)
  done
}
pids=()
sevens 4 2 6
sevens 5 3 5
for pid in "${pids[@]}"; do wait "$pid"; done
pids=()
sevens 6 2 4
for pid in "${pids[@]}"; do wait "$pid"; done

grep -h "kept" "$parts"/*.log || true
"$tool" assemble --xqdao assets/endgames_xqdao.json --lanke assets/endgames_lanke.json \
  --practical "$parts/practical.jsonl" "$parts"/short*.jsonl "$parts"/long*.jsonl \
  "$parts"/seven*.jsonl
