#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=${TH_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTH_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target tallyhouse

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No graphical display was found (DISPLAY and WAYLAND_DISPLAY are not set)."
    echo "Start Tallyhouse 2014 from a desktop session, or under a virtual display:"
    echo "  xvfb-run -a scripts/run.sh"
    exit 2
fi

exec "$build/src/tallyhouse" "$@"
