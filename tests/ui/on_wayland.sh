#!/bin/sh
# Runs PROGRAM as a Wayland client of weston, nested in the X server it is
# given (on_xvfb.sh's: its input devices give weston a seat, and with it a
# clipboard), and returns PROGRAM's exit code. Everything started here is
# ended here, by PID.
# Usage: on_xvfb.sh on_wayland.sh PROGRAM
set -u
program=$1
scratch=$(mktemp -d)
mkdir -m 0700 "$scratch/runtime"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
wait_for() { for _ in $(seq 1 100); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server (run under on_xvfb.sh)"; exit 1; }

export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime"
weston --backend=x11-backend.so --idle-time=0 --no-config --socket=velmora-test \
  --width=1280 --height=1024 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
wait_for "$XDG_RUNTIME_DIR/velmora-test" || { cat "$scratch/weston.log"; echo "FAIL: weston did not start"; exit 1; }

env -u DISPLAY WAYLAND_DISPLAY=velmora-test QT_QPA_PLATFORM=wayland timeout 60 "$program"
status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; tail -20 "$scratch/weston.log"; }
exit "$status"
