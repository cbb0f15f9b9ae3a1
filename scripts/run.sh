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

# The web server the application talks to (team lists, results, the bracket database):
# started here on 127.0.0.1:8014 unless something already listens there, and stopped
# when the application ends. Its database goes to server-data/ (TH_SERVER_DATA).
server_pid=
if ! (exec 3<>/dev/tcp/127.0.0.1/8014) 2>/dev/null; then
    if command -v php >/dev/null; then
        php -S 127.0.0.1:8014 -t server >"${TMPDIR:-/tmp}/tallyhouse-server.log" 2>&1 &
        server_pid=$!
        trap 'kill "$server_pid" 2>/dev/null || true' EXIT
    else
        echo "php was not found: the local web server is not started."
    fi
fi

"$build/src/tallyhouse" "$@"
