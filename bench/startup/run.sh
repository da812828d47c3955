#!/usr/bin/env bash
# Wall time from process start to the first painted menu frame, offscreen, median of 5,
# against a bare Qt window of the same size started the same way (the peer).
# Last line: "startup: <seconds>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build tree}"
export QT_QPA_PLATFORM=offscreen
game="$BUILD_DIR/app/qinglan-xiangqi"
peer="$BUILD_DIR/bench/startup/bare_qt_window"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One run: milliseconds from just before exec to the first frame the program reports.
one_run() {
  local t0 line
  t0=$(date +%s%3N)
  line=$(XQ_BENCH_FIRST_FRAME=1 "$@" 2>/dev/null | grep -m1 '^first-frame-epoch-ms:')
  echo $(( ${line#*: } - t0 ))
}

median_of_5() {
  local runs=()
  for _ in 1 2 3 4 5; do runs+=("$(one_run "$@")"); done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

one_run "$game" --data-dir "$data" >/dev/null  # warm the file cache
game_ms=$(median_of_5 "$game" --data-dir "$data" --size 540x960)
peer_ms=$(median_of_5 "$peer")
echo "bare Qt window (peer): ${peer_ms} ms"
echo "game menu: ${game_ms} ms ($(awk "BEGIN{printf \"%.2f\", $game_ms/($peer_ms>0?$peer_ms:1)}") x the peer)"
awk "BEGIN{printf \"startup: %.3f\n\", $game_ms/1000}"
