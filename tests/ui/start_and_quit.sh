#!/bin/sh
# On a real X server: the program shows only the settings window, centred and
# at its client size, and ends with exit code 0 when "Quit" closes it while
# the output window is visible.
# Usage: start_and_quit.sh PROGRAM  (run under xvfb-run with a 1280x1024 screen)
set -u
program=$1
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1)
[ -n "$window" ] || fail "the settings window did not appear"

geometry=$(xdotool getwindowgeometry "$window")
echo "$geometry"
# 1280/2 - 313/2 = 484, 1024/2 - 271/2 = 377
echo "$geometry" | grep -q 'Position: 484,377' || fail "not centred"
echo "$geometry" | grep -q 'Geometry: 313x271' || fail "wrong client size"
if xdotool search --onlyvisible --name '^Cut and Paste window$' >/dev/null 2>&1; then
  fail "the output window is visible at start"
fi

# "Generate Code" sits at 40,240 in the window and "Quit" at 184,240, 89x25.
xdotool mousemove 568 629 click 1
output=$(timeout 10 xdotool search --sync --onlyvisible --name '^Cut and Paste window$' | head -n 1)
[ -n "$output" ] || fail "Generate Code showed no output window"
# The output window opens over the settings window; move it clear of "Quit"
# and quit while it is still visible.
xdotool windowmove "$output" 0 0
xdotool mousemove 712 629 click 1
status=124
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  sleep 0.1
done
[ "$status" -eq 0 ] || fail "exit code $status after Quit"
echo "PASS: started centred and quit with exit code 0"
