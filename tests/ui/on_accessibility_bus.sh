#!/bin/sh
# Runs the program where a screen reader would meet it: on the X server it is
# given (on_xvfb.sh's), with a private D-Bus session bus and the AT-SPI bus, and
# openbox, which activates windows as a desktop does; then runs the
# accessibility test against it.
# With --screen-reader, Orca runs there too, speaking through a private
# speech-dispatcher into its dummy module and libao's null device, and the
# program starts after it without accessibility forced on, as on a desktop
# where the screen reader is already running. Orca's debug log, which holds
# every utterance, is passed to the test as ORCA_LOG.
# Everything started here is ended here, by PID; HOME and the XDG folders
# are a scratch directory.
# Usage: on_xvfb.sh on_accessibility_bus.sh [--screen-reader] PROGRAM TEST_SCRIPT
set -u
screen_reader=false
[ "$1" = "--screen-reader" ] && { screen_reader=true; shift; }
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
fail() { cat "$scratch/services.log"; echo "FAIL: $1"; exit 1; }

[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server (run under on_xvfb.sh)"; exit 1; }
xprop -root >/dev/null 2>&1 || { echo "FAIL: the X server at $DISPLAY does not answer"; exit 1; }

start dbus-daemon --session --nofork --print-address=3 3>"$scratch/bus"
wait_for_content "$scratch/bus" || fail "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS
start /usr/libexec/at-spi-bus-launcher --launch-immediately
# The program starts once the window manager runs, so that it manages and
# activates the program's windows from the first. openbox is started again
# if it gave up on a display that was not ready.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
for _attempt in 1 2 3; do
  start openbox --sm-disable
  openbox_pid=${pids%% *}
  for _ in $(seq 1 100); do wm_running && break; kill -0 "$openbox_pid" 2>/dev/null || break; sleep 0.1; done
  wm_running && break
done
wm_running || fail "openbox did not start"

start_screen_reader() {
  # Orca refuses to start beside another Orca of the same user (a blind
  # developer's own): the test steps aside rather than replace it.
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "SKIP: Orca already runs for this user"
    exit 77
  fi
  printf 'default_driver=null\n' >"$HOME/.libao"
  mkdir -p "$scratch/speechd" "$XDG_RUNTIME_DIR/speech-dispatcher"
  printf '%s\n' 'AddModule "dummy" "sd_dummy" ""' 'DefaultModule dummy' 'LogDir "'"$scratch"'/speechd"' \
    >"$scratch/speechd/speechd.conf"
  start speech-dispatcher --run-single --timeout 0 --config-dir "$scratch/speechd" \
    --socket-path "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
  # Orca 43 writes its log through a fully buffered file; its customisations
  # file, loaded at start, makes the log flush every line.
  mkdir -p "$XDG_DATA_HOME/orca"
  printf '%s\n' 'from orca import debug' \
    'debug.debugFile and debug.debugFile.reconfigure(line_buffering=True)' \
    >"$XDG_DATA_HOME/orca/orca-customizations.py"
  ORCA_LOG="$scratch/orca.log"
  export ORCA_LOG
  start orca --debug-file "$ORCA_LOG"
  for _ in $(seq 1 300); do grep -qs "SPEECH OUTPUT: 'Screen reader on.'" "$ORCA_LOG" && return 0; sleep 0.1; done
  fail "Orca did not start"
}

if $screen_reader; then
  start_screen_reader
  QT_QPA_PLATFORM=xcb "$program" >>"$scratch/program.log" 2>&1 &
else
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$program" >>"$scratch/program.log" 2>&1 &
fi
program_pid=$!
pids="$program_pid $pids"

timeout 120 /usr/bin/python3 "$test_script"
status=$?
if ! kill -0 "$program_pid" 2>/dev/null; then
  wait "$program_pid"
  echo "FAIL: the program ended during the test, with exit status $?"
  status=1
fi
[ "$status" -eq 0 ] || { echo "--- program and services output"; cat "$scratch/program.log" "$scratch/services.log"; }
exit "$status"
