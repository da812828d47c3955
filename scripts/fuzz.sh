#!/usr/bin/env bash
# Fuzzing with libFuzzer (Debian's clang, AddressSanitizer + UndefinedBehaviorSanitizer).
#
#   scripts/fuzz.sh NAME SECONDS [LIBFUZZER OPTIONS...]
#       fuzzes one target; new inputs collect in build-asan/corpus/NAME (seeded from
#       fuzz/corpus/NAME), a crash is written as build-asan/crash-NAME-* .
#   scripts/fuzz.sh --ci SECONDS
#       every target for SECONDS over its seed corpus and kept crash inputs, one per core
#       at a time; fails on any finding (CI runs this).
#
# Targets are the table in fuzz/CMakeLists.txt (a new line there is picked up here). The
# targets live in the sanitizer build of scripts/sanitize.sh (scripts/sanitizer-build.sh;
# XQ_SAN_BUILD_DIR or XQ_FUZZ_BUILD_DIR overrides build-asan): after it, only the targets
# are left to build.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -lt 2 ]]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
source scripts/sanitizer-build.sh
san_build=${XQ_FUZZ_BUILD_DIR:-$san_build}
build=$san_build
configure_sanitizer_build "$build/configure.log"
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

ci_one() {  # NAME SECONDS: one target's CI run; its report in $build/ci-NAME.result
  local name=$1 work
  work=$(mktemp -d)
  if run_one "$name" "$2" "$work" > "$build/ci-$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/ci-$name.log" | grep -o '[0-9]*$') runs, no finding" > "$build/ci-$name.result"
  else
    { echo "fuzz $name: FINDING"; tail -40 "$build/ci-$name.log"; } > "$build/ci-$name.result"
  fi
  rm -rf "$work"
}

if [[ $1 == --ci ]]; then
  # The targets run side by side, one per core: each fuzzes for its wall-clock SECONDS.
  seconds=$2
  names=$(cat "$build/fuzz/targets.txt")
  rm -f "$build"/ci-*.result
  running=0
  for name in $names; do
    if ((running >= $(nproc))); then
      wait -n
      running=$((running - 1))
    fi
    ci_one "$name" "$seconds" &
    running=$((running + 1))
  done
  wait
  failed=0
  for name in $names; do
    cat "$build/ci-$name.result"
    if grep -q "^fuzz $name: FINDING" "$build/ci-$name.result"; then failed=$((failed + 1)); fi
  done
  exit $((failed > 0))
fi

name=$1 seconds=$2
shift 2
grep -qx "$name" "$build/fuzz/targets.txt" || { echo "no fuzz target '$name'"; exit 2; }
run_one "$name" "$seconds" "$build/corpus/$name" "$@"
