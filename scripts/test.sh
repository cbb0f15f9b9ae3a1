#!/usr/bin/env bash
# Installs what is missing, checks the tree's rules (scripts/check-tree.sh: formatting,
# the core's includes, area cycles), builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then builds the fuzz targets and
# runs each briefly over its seeds (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-tree.sh

build=${TH_TEST_BUILD_DIR:-build-test}
jobs=$(nproc)
# Line tables only (-g1): the sanitizers' reports still name file and line, and
# the ~60 statically linked test programs take a few GB of disk, not ten.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
    -DTH_SANITIZE=ON -DTH_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs"
# The benchmarks build here too, so they never rot; they are run with scripts/bench.sh.
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 600)
scripts/fuzz.sh
