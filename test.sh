#!/usr/bin/env bash
# Installs what the tests need, configures, builds and runs every test with ctest.
# Exits non-zero on any failure. Extra arguments go to ctest (e.g. -L e2e, -LE slow).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --with-tests
build=${XQ_BUILD_DIR:-build}
# Optimised without debug information: a third less compile time on a small machine.
# XQ_BUILD_TYPE=RelWithDebInfo keeps the symbols for a debugger.
build_type=${XQ_BUILD_TYPE:-Release}
jobs=$(nproc)
# XQ_FUZZ_REPLAY=OFF leaves out the fuzz corpus replays (CI runs them in the sanitizer build).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DXQ_FUZZ_REPLAY="${XQ_FUZZ_REPLAY:-ON}"
cmake --build "$build" -j "$jobs"
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
