#!/usr/bin/env bash
# Trains the built-in opponent's four model files into assets/ (see tools/train/README.md).
# Usage: tools/train/train.sh [WORK_DIR]   (default build-train/work; resumable)
set -euo pipefail
cd "$(dirname "$0")/../.."
work=${1:-build-train/work}
build=${XQ_TRAIN_BUILD_DIR:-build-train}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target xq-train >/dev/null
nice -n 10 "$build/tools/train/xq-train" --work "$work" --out assets \
    --jobs "${XQ_TRAIN_JOBS:-$(nproc)}"
