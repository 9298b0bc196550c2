# Helpers for the tests that drive Windows programs under Wine through X
# (sourced).
# window_of TITLE-REGEX [SECONDS]: the X window of a visible top-level
# window, waiting for it.
window_of() { timeout "${2:-60}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
# offset_of WINDOW WIDTHxHEIGHT: the offset "X Y" of the client area of that
# size inside the X window (Wine draws the frame itself where no window
# manager does).
offset_of() {
  xwininfo -id "$1" | awk -v cw="${2%x*}" -v ch="${2#*x}" \
    '/Width:/ {w = $2} /Height:/ {h = $2} END {b = int((w - cw) / 2); print b, h - ch - b}'
}
# click WINDOW "X-OFFSET Y-OFFSET" X Y: a click at X,Y of the client area.
click() {
  set -- "$1" $2 "$3" "$4"
  xdotool mousemove --window "$1" $(($2 + $4)) $(($3 + $5)) click 1
  sleep 0.3
}
# screenshot WINDOW FILE.png
screenshot() { xwd -silent -id "$1" | xwdtopnm 2>/dev/null | pnmtopng >"$2" 2>/dev/null; }
# ended PID SECONDS: whether the process ends within that time.
ended() { timeout "$2" sh -c "while kill -0 $1 2>/dev/null; do sleep 0.2; done"; }
