#!/usr/bin/env bash
# Builds in Release and runs one benchmark: ./bench.sh NAME. The last line printed is
# "NAME: value", the benchmark's headline figure. Each benchmark is bench/NAME/run.sh.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -lt 1 ]; then
  echo "usage: $0 NAME   (one of: $(ls bench | grep -v CMakeLists | tr '\n' ' '))" >&2
  exit 2
fi
name=$1; shift
if [ ! -x "bench/$name/run.sh" ]; then
  echo "unknown benchmark: $name" >&2
  exit 2
fi
./scripts/install-deps.sh --with-tests
build=${XQ_BENCH_BUILD_DIR:-build-bench}
# The build's chatter is kept out of the figures, but a failed build shows why it failed.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXQ_BUILD_BENCH=ON && cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
  tail -n 60 "$log" >&2
  echo "bench: the Release build failed" >&2
  exit 1
fi
rm -f "$log"; trap - EXIT
BUILD_DIR="$(cd "$build" && pwd)" exec "bench/$name/run.sh" "$@"
