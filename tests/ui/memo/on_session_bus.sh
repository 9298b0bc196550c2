#!/bin/sh
# Runs a test suite with Qt's accessibility bridge on: on the X server it is
# given (on_xvfb.sh's), with a private D-Bus session bus and the AT-SPI bus,
# and accessibility forced on, so that Qt's widgets send their accessibility
# events, as they do only while the bridge is active. Everything started here
# is ended here, by PID; XDG_RUNTIME_DIR is a scratch directory.
# Usage: on_xvfb.sh on_session_bus.sh SUITE [ARGUMENT...]
set -u
scratch=$(mktemp -d)
mkdir -m 0700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  for pid in $pids; do wait "$pid" 2>/dev/null; done
  rm -rf "$scratch"
}
trap cleanup EXIT
start() { "$@" >>"$scratch/services.log" 2>&1 & pids="$! $pids"; }
fail() { cat "$scratch/services.log"; echo "FAIL: $1"; exit 1; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server (run under on_xvfb.sh)"; exit 1; }
start dbus-daemon --session --nofork --print-address=3 3>"$scratch/bus"
for _ in $(seq 1 100); do [ -s "$scratch/bus" ] && break; sleep 0.1; done
[ -s "$scratch/bus" ] || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS
start /usr/libexec/at-spi-bus-launcher --launch-immediately

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$@"
status=$?
[ "$status" -eq 0 ] || cat "$scratch/services.log"
exit "$status"
