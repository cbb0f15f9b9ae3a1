#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (the core library alone,
# instrumented) and runs each over its seeds for a few seconds, so that none
# rots and none crashes on what it already reaches; scripts/test.sh runs it.
#   scripts/fuzz.sh [target ...]     every target, or the ones named
# TH_FUZZ_SECONDS (default 5) sets how long each runs; TH_FUZZ_BUILD_DIR the
# build folder (default build-fuzz). A target that crashes leaves its input
# in the build folder's fuzz-findings/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${TH_FUZZ_BUILD_DIR:-build-fuzz}
seconds=${TH_FUZZ_SECONDS:-5}
jobs=$(nproc)

# Light optimisation and line tables only: quick to build, fast enough to fuzz,
# and a crash still names its lines.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DTH_BUILD_FUZZ=ON \
    -DTH_BUILD_GUI=OFF -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/make_seeds" "$seeds"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi

findings="$build/fuzz-findings"
mkdir -p "$findings"
run_one() {
    local t=$1 work
    work=$(mktemp -d)
    local dirs=("$work")
    [ -d "$seeds/$t" ] && dirs+=("$seeds/$t")
    [ -d "fuzz/corpus/$t" ] && dirs+=("fuzz/corpus/$t")
    if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="$findings/$t-" "${dirs[@]}" >"$build/fuzz-$t.log" 2>&1; then
        echo "fuzz: $t $(grep -E '^stat::number_of_executed_units' "$build/fuzz-$t.log" | awk '{print $2}') inputs," \
            "$(grep -oE 'cov: [0-9]+' "$build/fuzz-$t.log" | tail -n 1)"
        rm -rf "$work"
    else
        echo "fuzz: $t FAILED (log: $build/fuzz-$t.log)"
        tail -n 40 "$build/fuzz-$t.log"
        rm -rf "$work"
        return 1
    fi
}
export -f run_one
export build seconds seeds findings
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
