#!/usr/bin/env bash
# Runs the tray tests on a desktop that has a tray: a virtual screen (Xvfb)
# of its own with a tray host (trayer). Skips (77) when either is missing.
# Usage: tray-tests.sh TRAY_TESTS [GTEST ARGUMENTS...]
set -euo pipefail
source "$(dirname "$0")/../../../scripts/lib/session.sh"
tests="$1"
shift
for tool in Xvfb trayer xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done

scratch_session
start_xvfb
export QT_QPA_PLATFORM=xcb
# No session bus: the tray is the X11 one the host offers.
unset DBUS_SESSION_BUS_ADDRESS

trayer --edge top --align right --widthtype pixel --width 120 --height 24 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  xdotool search --classname trayer >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 0.3
# Under the sanitizers: D-Bus keeps a buffer to the end of the process.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan-desktop.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$tests" "$@"
