#!/usr/bin/env bash
# Regenerates both packaged puzzle collections from fixed seeds:
#   tools/endgame_gen/generate.sh BUILD_DIR
# Six niced processes: two make the mates of one to four moves (quick to find), three
# look for the rare long mates of five to seven moves within a fixed number of tries,
# one has fairy-stockfish confirm practical endings. The parts are then assembled into
# assets/endgames_xqdao.json and assets/endgames_lanke.json. Every limit is a count
# (puzzles, tries, engine nodes), never a time, so the same seeds give the same files.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: generate.sh BUILD_DIR}
seed=${XQ_PUZZLE_SEED:-20261230}
tool=$build/tools/endgame_gen/xq-endgames
parts=${XQ_PUZZLE_PARTS:-$(mktemp -d)}
mkdir -p "$parts"
pids=()
for i in 0 1; do
  nice -n 10 "$tool" generate --seed "$seed" --worker "$i" --workers 2 \
    --want 1:330,2:300,3:260,4:120 --tries 400000 --out "$parts/short$i.jsonl" \
    2>"$parts/short$i.log" &
  pids+=($!)
done
for i in 0 1 2; do
  nice -n 10 "$tool" generate --seed "$((seed + 1))" --worker "$i" --workers 3 \
    --want 5:60,6:25,7:15 --tries 250000 --out "$parts/long$i.jsonl" 2>"$parts/long$i.log" &
  pids+=($!)
done
rm -f "$parts/practical.jsonl"
nice -n 10 "$tool" practical --seed "$((seed + 2))" --count 30 --nodes 4000000 \
  --out "$parts/practical.jsonl" 2>"$parts/practical.log" &
pids+=($!)
for pid in "${pids[@]}"; do wait "$pid"; done
grep -h "kept" "$parts"/*.log || true
"$tool" assemble --xqdao assets/endgames_xqdao.json --lanke assets/endgames_lanke.json \
  --practical "$parts/practical.jsonl" "$parts"/short*.jsonl "$parts"/long*.jsonl
