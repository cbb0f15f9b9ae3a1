#!/bin/sh
# Runs a test program with or without a desktop keyring.
#   with_keyring.sh running PROGRAM [ARGS...]   on a private D-Bus session bus whose
#       gnome-keyring-daemon (the Secret Service) is unlocked with a test password;
#       its keyring files live in a temporary folder removed afterwards.
#   with_keyring.sh none PROGRAM [ARGS...]      with no session bus at all, so that
#       no Secret Service answers.
set -eu
mode=$1
shift
case "$mode" in
running)
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    mkdir -p "$home/data" "$home/run"
    chmod 700 "$home/run"
    status=0
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
        dbus-run-session -- sh -c 'printf %s th-test-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null
exec "$@"' sh "$@" || status=$?
    exit "$status"
    ;;
none)
    # A bus address that leads nowhere: D-Bus neither finds nor starts a session bus.
    exec env -u DISPLAY -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/th-no-bus" "$@"
    ;;
*)
    echo "usage: with_keyring.sh running|none PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac
