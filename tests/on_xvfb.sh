#!/bin/sh
# Runs a command on an X server of its own (Xvfb) and returns its exit code.
# The server picks a free display itself (-displayfd) and is ended, and
# waited for, before this returns, so a run that follows at once never meets
# a server still going away. It does not reset when its last client leaves
# (-noreset): a test that connects, disconnects and connects again finds the
# same server, answering.
# Usage: on_xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] COMMAND [ARGUMENT...]
set -u
screen=1280x1024x24
[ "${1:-}" = "--screen" ] && { screen=$2; shift 2; }
scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
# Xvfb writes the display's number once it accepts connections.
for _ in $(seq 1 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.1
done
[ -s "$scratch/display" ] || { cat "$scratch/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }

DISPLAY=:$(cat "$scratch/display") "$@"
status=$?
if [ "$status" -ne 0 ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
  cat "$scratch/xvfb.log"
  echo "Xvfb ended during the run"
fi
exit "$status"
