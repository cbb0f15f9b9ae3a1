#!/usr/bin/env bash
# Builds optimised and runs the benchmarks (tallyhouse_bench, then tallyhouse_bench_gui on the
# offscreen platform); arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TH_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tallyhouse_bench tallyhouse_bench_gui
"$build/bench/tallyhouse_bench" "$@"
QT_QPA_PLATFORM=offscreen exec "$build/bench/tallyhouse_bench_gui" "$@"
