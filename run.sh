#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it.
# Arguments go to the game (e.g. --data-dir DIR, --engine PATH).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=${XQ_BUILD_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXQ_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target qinglan-xiangqi
exec "$build/app/qinglan-xiangqi" "$@"
