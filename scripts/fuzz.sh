#!/usr/bin/env bash
# Fuzzing with libFuzzer (Debian's clang, AddressSanitizer + UndefinedBehaviorSanitizer).
#
#   scripts/fuzz.sh NAME SECONDS [LIBFUZZER OPTIONS...]
#       fuzzes one target; new inputs collect in build-fuzz/corpus/NAME (seeded from
#       fuzz/corpus/NAME), a crash is written as build-fuzz/crash-NAME-* .
#   scripts/fuzz.sh --ci SECONDS
#       every target for SECONDS over its seed corpus and kept crash inputs; fails on the
#       first finding (CI runs this).
#
# Targets are the table in fuzz/CMakeLists.txt (a new line there is picked up here);
# XQ_FUZZ_BUILD_DIR overrides build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${XQ_FUZZ_BUILD_DIR:-build-fuzz}
if [[ $# -lt 2 ]]; then
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="${XQ_FUZZ_FLAGS:--O1 -g}" -DXQ_FUZZ=ON > "$build/configure.log" 2>&1 ||
  { tail -20 "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target fuzz_targets > "$build/build.log" 2>&1 ||
  { tail -40 "$build/build.log"; exit 1; }
# Options already in the environment come last and win (a long campaign may pass
# malloc_context_size=0, say: crash inputs are kept and replay with full stacks).
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {  # NAME SECONDS WORK_DIR [options...]
  local name=$1 seconds=$2 work=$3
  shift 3
  mkdir -p "$work"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/crash-$name-" -rss_limit_mb=2048 -max_len=262144 "$@" \
    "$work" "fuzz/corpus/$name" "fuzz/regressions/$name"
}

if [[ $1 == --ci ]]; then
  seconds=$2
  failed=0
  for name in $(cat "$build/fuzz/targets.txt"); do
    work=$(mktemp -d)
    if run_one "$name" "$seconds" "$work" > "$build/ci-$name.log" 2>&1; then
      echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/ci-$name.log" | grep -o '[0-9]*$') runs, no finding"
    else
      echo "fuzz $name: FINDING"
      tail -40 "$build/ci-$name.log"
      failed=$((failed + 1))
    fi
    rm -rf "$work"
  done
  exit $((failed > 0))
fi

name=$1 seconds=$2
shift 2
grep -qx "$name" "$build/fuzz/targets.txt" || { echo "no fuzz target '$name'"; exit 2; }
run_one "$name" "$seconds" "$build/corpus/$name" "$@"
