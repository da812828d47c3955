#!/usr/bin/env bash
# A guest move's round trip over loopback ENet (p50, p99) and how many authority messages
# a guest checks per second against the 64/s rate limit. Last line: "lan: <p99 ms>".
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR must point at a build folder}"
exec "$BUILD_DIR/bench/lan/xq-lan-bench" "$@"
