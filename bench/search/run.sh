#!/usr/bin/env bash
# The built-in opponent's search speed on the fixed bench positions (xq-ai bench: noise,
# mistakes and books off, one fresh search per position), without model files and with
# random model files of the trained shape (H = 32 hidden, L = 32 latent units): nodes per
# second and the time to complete depth 5 on every position, then depth 7 on the first
# XQ_SEARCH_DEEP_POSITIONS positions (1, the start, by default: depth 7 there alone takes
# over a minute; XQ_SEARCH_DEEP=0 skips it). The node count at depth 5
# without model files is the signature: it changes only when the search does.
# Last line: "search: <nodes per second at depth 5 without model files>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
ai=$BUILD_DIR/tools/xq-ai/xq-ai
models=$(mktemp -d)
trap 'rm -rf "$models"' EXIT
"$ai" make-models "$models" --hidden 32 --latent 32 --seed 1

field() { sed -n "s/^$1: //p" "$2"; }
run() {  # label, depth, output file, extra arguments
    local label=$1 depth=$2 out=$3
    shift 3
    echo "== depth $depth, $label"
    "$ai" bench --depth "$depth" "$@" | tee "$out"
}
tmp=$models/out
run "no model files" 5 "$tmp.plain5"
run "random model files H=32 L=32" 5 "$tmp.models5" --assets "$models"
deep=${XQ_SEARCH_DEEP:-1}
limit=(--positions "${XQ_SEARCH_DEEP_POSITIONS:-1}")
if [ "$deep" != 0 ]; then
    run "no model files" 7 "$tmp.plain7" "${limit[@]}"
    run "random model files H=32 L=32" 7 "$tmp.models7" --assets "$models" "${limit[@]}"
fi

echo "== summary"
echo "signature (nodes at depth 5, no model files): $(field nodes "$tmp.plain5")"
echo "depth 5: $(field time-ms "$tmp.plain5") ms, $(field nps "$tmp.plain5") nodes/s without model files;" \
     "$(field time-ms "$tmp.models5") ms, $(field nps "$tmp.models5") nodes/s with them"
if [ "$deep" != 0 ]; then
    echo "depth 7: $(field time-ms "$tmp.plain7") ms, $(field nps "$tmp.plain7") nodes/s without model files;" \
         "$(field time-ms "$tmp.models7") ms, $(field nps "$tmp.models7") nodes/s with them"
fi
echo "search: $(field nps "$tmp.plain5")"
