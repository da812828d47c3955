#!/usr/bin/env bash
# Builds the core libraries and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer (no GUI, no benchmarks; the clang build that also holds the
# fuzz targets, see scripts/sanitizer-build.sh) and runs them, skipping the slow and
# end-to-end labels. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/sanitizer-build.sh
configure_sanitizer_build "$san_build/configure.log"
cmake --build "$san_build" -j "$(nproc)"
cd "$san_build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j "$(nproc)" -LE 'slow|e2e|bench' "$@"
