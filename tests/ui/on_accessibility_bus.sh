#!/bin/sh
# Runs the program where a screen reader would meet it: on the X server it is
# given (xvfb-run's), with a private D-Bus session bus and the AT-SPI bus, and
# openbox, which activates windows as a desktop does; then runs the
# accessibility test against it.
# Everything started here is ended here, by PID; HOME and the XDG folders
# are a scratch directory.
# Usage: xvfb-run on_accessibility_bus.sh PROGRAM TEST_SCRIPT
set -u
program=$1
test_script=$2
scratch=$(mktemp -d)
mkdir -p "$scratch/home" "$scratch/config" "$scratch/data" "$scratch/cache"
mkdir -m 0700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for pid in $pids; do wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
start() { "$@" >>"$scratch/services.log" 2>&1 & pids="$! $pids"; }
wait_for_content() { for _ in $(seq 1 100); do [ -s "$1" ] && return 0; sleep 0.1; done; return 1; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server (run under xvfb-run)"; exit 1; }

start dbus-daemon --session --nofork --print-address=3 3>"$scratch/bus"
wait_for_content "$scratch/bus" || { echo "FAIL: the session bus did not start"; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS
start /usr/libexec/at-spi-bus-launcher --launch-immediately
start openbox --sm-disable
# The program starts once the window manager runs, so that it manages and
# activates the program's windows from the first.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _ in $(seq 1 300); do wm_running && break; sleep 0.1; done
wm_running || { cat "$scratch/services.log"; echo "FAIL: openbox did not start"; exit 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >>"$scratch/program.log" 2>&1 &
program_pid=$!
pids="$program_pid $pids"

timeout 120 /usr/bin/python3 "$test_script"
status=$?
kill -0 "$program_pid" 2>/dev/null || { echo "FAIL: the program ended during the test"; status=1; }
[ "$status" -eq 0 ] || { echo "--- program and services output"; cat "$scratch/program.log" "$scratch/services.log"; }
exit "$status"
