#!/bin/sh
# On a real X server: the program shows only the settings window, centred and
# at its client size, keeps that size when asked to maximise, and ends with
# exit code 0 when "Quit" closes it while the output window is visible.
# With --window-manager it runs under openbox, which frames the windows.
# Usage: start_and_quit.sh PROGRAM [--window-manager]
#        (under on_xvfb.sh, with its 1280x1024 screen)
set -u
program=$1
wm_pid=""
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
}
fail() { echo "FAIL: $*"; cleanup; exit 1; }

if [ "${2:-}" = --window-manager ]; then
  HOME=$(mktemp -d) openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  for _ in $(seq 1 300); do wm_running && break; sleep 0.1; done
  wm_running || fail "openbox did not start"
fi

# The client area's top-left corner on the screen, and the frame's extents
# (left, right, top, bottom; none without a window manager).
client_position() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'; }
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' '; }
client_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }

QT_QPA_PLATFORM=xcb "$program" &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1)
[ -n "$window" ] || fail "the settings window did not appear"
sleep 0.5 # the window manager frames the window after it appears

extents=$(frame_extents "$window")
left=$(echo "${extents:-0,0,0,0}" | cut -d, -f1)
top=$(echo "${extents:-0,0,0,0}" | cut -d, -f3)
# The frame's top-left corner is centred: 1280/2 - 313/2 = 484, 1024/2 - 271/2 = 377.
expected="$((484 + left)),$((377 + top))"
position=$(client_position "$window")
echo "client area at $position, frame extents ${extents:-none}"
[ "$position" = "$expected" ] || fail "not centred: client area at $position, expected $expected"
[ "$(client_size "$window")" = 313x271 ] || fail "wrong client size $(client_size "$window")"
if xdotool search --onlyvisible --name '^Cut and Paste window$' >/dev/null 2>&1; then
  fail "the output window is visible at start"
fi

if [ -n "$wm_pid" ]; then
  wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "the program ended on a maximise request"
  [ "$(client_size "$window")" = 313x271 ] || fail "maximised to $(client_size "$window")"
  xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED && fail "the window stayed maximised"
  [ "$(client_position "$window")" = "$expected" ] || fail "moved by a maximise request"
fi

# "Generate Code" sits at 40,240 in the window and "Quit" at 184,240, 89x25.
xdotool mousemove --window "$window" 84 252 click 1
output=$(timeout 10 xdotool search --sync --onlyvisible --name '^Cut and Paste window$' | head -n 1)
[ -n "$output" ] || fail "Generate Code showed no output window"
# The output window opens over the settings window; move it clear of "Quit"
# and quit while it is still visible.
xdotool windowmove "$output" 0 0
sleep 0.3
# "Select All" (352,320, 75x25) offers the whole snippet as the primary
# selection, for a middle-click paste, as a selection made by hand is.
xdotool mousemove --window "$output" 389 332 click 1
sleep 0.3
primary=$(timeout 5 xclip -o -selection primary 2>/dev/null)
[ "$(printf '%s\n' "$primary" | wc -l)" -eq 12 ] && printf '%s' "$primary" | tail -n 1 | grep -q '^<BODY onUnload=' ||
  fail "Select All left the primary selection as '$(printf '%s' "$primary" | head -c 80)'"
xdotool mousemove --window "$window" 228 252 click 1
status=124
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    status=$?
    break
  fi
  sleep 0.1
done
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Quit"
cleanup
echo "PASS: started centred and quit with exit code 0"
