#!/bin/sh
# Runs PROGRAM as a Wayland client of weston, nested in its own Xvfb (whose
# input devices give weston a seat, and with it a clipboard), and returns
# PROGRAM's exit code. Everything started here is ended here, by PID.
# Usage: on_wayland.sh PROGRAM
set -u
program=$1
scratch=$(mktemp -d)
mkdir -m 0700 "$scratch/runtime"
xvfb_pid=""
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
wait_for() { for _ in $(seq 1 100); do [ -e "$1" ] && return 0; sleep 0.1; done; return 1; }

# Xvfb picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=$(cat "$scratch/display")
[ -n "$display" ] || { cat "$scratch/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

export HOME="$scratch" XDG_RUNTIME_DIR="$scratch/runtime"
DISPLAY=:$display weston --backend=x11-backend.so --idle-time=0 --no-config --socket=velmora-test \
  --width=1280 --height=1024 >"$scratch/weston.log" 2>&1 &
weston_pid=$!
wait_for "$XDG_RUNTIME_DIR/velmora-test" || { cat "$scratch/weston.log"; echo "FAIL: weston did not start"; exit 1; }

env -u DISPLAY WAYLAND_DISPLAY=velmora-test QT_QPA_PLATFORM=wayland timeout 60 "$program"
status=$?
[ "$status" -eq 0 ] || { echo "exit code $status"; tail -20 "$scratch/weston.log"; }
exit "$status"
