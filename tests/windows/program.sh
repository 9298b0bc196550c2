#!/bin/sh
# The program from the zip under Wine, driven through X as a user would:
# "Generate Code" with the settings as they start, then "Select All" and
# "Copy" in the output window: the X11 clipboard holds the Linux build's
# text for the same settings (line endings aside). Then an address in
# Cyrillic, Greek, CJK and an emoji, typed into the address field, reaches
# the snippet as typed (pasted); a width "abc" shows the generator's message in a
# box; "Quit" ends the program with exit code 0.
# Usage: program.sh VELMORA.EXE EMIT_SNIPPET SCRATCH-DIR
#        (on an X server, in a Wine prefix)
set -u
exe=$1 emit=$2 scratch=$3
pid=""
fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}

. "$(dirname "$0")/desktop.sh"
clipboard() { xclip -selection clipboard -o 2>/dev/null | tr -d '\r'; }
expect_snippet() {
  "$emit" "$@" >"$scratch/expected.txt" || fail "emit_snippet $*"
  clipboard >"$scratch/copied.txt"
  # The output window's last line ends without a line break.
  printf '\n' >>"$scratch/copied.txt"
  diff -u "$scratch/expected.txt" "$scratch/copied.txt" || fail "the copied snippet differs from the Linux build's ($*)"
}

started=$(date +%s)
wine "$exe" &
pid=$!
settings=$(window_of '^Velmora$')
[ -n "$settings" ] || fail "the settings window did not appear"
echo "settings window shown in $(($(date +%s) - started)) s"
form1=$(offset_of "$settings" 313x271)

generate_and_copy() {
  click "$settings" "$form1" 84 252 # "Generate Code"
  output=$(window_of '^Cut and Paste window$' 20)
  [ -n "$output" ] || fail "the output window did not appear"
  form2=$(offset_of "$output" 640x353)
  echo "" | xclip -selection clipboard
  click "$output" "$form2" 396 332 # "Select All"
  click "$output" "$form2" 492 332 # "Copy"
  sleep 0.5
  # The output window, centred and larger, covers the settings window.
  click "$output" "$form2" 588 332 # "Close"
}
# The address the settings window starts with, from its form.
start_url=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).find(".//widget[@name=\"Edit1\"]/property[@name=\"text\"]/string").text)' \
  "$(dirname "$0")/../../ui/gen.ui")
generate_and_copy
expect_snippet --url "$start_url"
echo "Generate with the settings as they start: the Linux build's snippet"

# The address field, and the width field on the same page. The address
# comes in through the clipboard: xdotool types characters beyond the
# keyboard's by remapping a key for each, which Wine does not follow.
address="http://пример.рф/ελληνικά/例子/😀.html"
printf '%s' "$address" | xclip -selection clipboard
click "$settings" "$form1" 225 50 # the "Settings 2" tab
click "$settings" "$form1" 196 96
xdotool key --clearmodifiers ctrl+a ctrl+v
sleep 0.3
generate_and_copy
expect_snippet --url "$address"
echo "the address in four scripts reaches the snippet as typed"

click "$settings" "$form1" 228 160
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 30 abc
click "$settings" "$form1" 84 252 # "Generate Code"
sleep 1
# Qt's message box on Windows copies its title, text and buttons on Ctrl+C.
xdotool key --clearmodifiers ctrl+c
sleep 0.5
clipboard | grep -qxF "'abc' is not a valid integer value." || { clipboard; fail "no box with the message"; }
echo "a width abc: the box says \"'abc' is not a valid integer value.\""
xdotool key Return
sleep 0.5

click "$settings" "$form1" 228 252 # "Quit"
ended "$pid" 20 || fail "the program did not end on Quit"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Quit"
echo "Quit: exit code 0"
