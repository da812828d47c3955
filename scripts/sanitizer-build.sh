# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: the one clang build that holds both
# the core tests and the libFuzzer targets, all under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan; XQ_SAN_BUILD_DIR overrides). Both scripts
# configure it alike, so whichever runs second finds it built.
#
# Assertions stay on (no NDEBUG); -O1 keeps the instrumented libraries quick, and line
# tables are enough for the sanitizers' stack traces. XQ_SAN_FLAGS overrides the flags.
# The test sources compile at -O0 (XQ_SAN_TEST_OPTIMIZE overrides): half the compile time
# of -O1 under the instrumentation, for about a third more test time.
san_build=${XQ_SAN_BUILD_DIR:-build-asan}

configure_sanitizer_build() {  # LOG
  mkdir -p "$san_build"
  CC=clang CXX=clang++ cmake -S . -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="${XQ_SAN_FLAGS:--O1 -gline-tables-only}" \
    -DXQ_TEST_OPTIMIZE="${XQ_SAN_TEST_OPTIMIZE:--O0}" \
    -DXQ_SANITIZE=ON -DXQ_FUZZ=ON -DXQ_BUILD_GUI=OFF -DXQ_BUILD_BENCH=OFF > "$1" 2>&1 ||
    { tail -20 "$1"; return 1; }
}
