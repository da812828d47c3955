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
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
BUILD_DIR="$(cd "$build" && pwd)" exec "bench/$name/run.sh" "$@"
