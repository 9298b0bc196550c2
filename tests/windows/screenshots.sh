#!/bin/sh
# Screenshots of both windows under Wine at 100 %, 150 % and 200 % (Wine's
# LogPixels, 96, 144 and 192 dots per inch), as PNG files in OUT-DIR:
# settings-DPI.png and settings-page2-DPI.png (its two pages) and
# output-DPI.png for each.
# Usage: screenshots.sh VELMORA.EXE OUT-DIR   (on an X server, in a Wine prefix)
set -u
exe=$1 shots=$2
. "$(dirname "$0")/desktop.sh"
mkdir -p "$shots"
status=0
for dpi in 96 144 192; do
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
  wineserver -w
  wine "$exe" &
  pid=$!
  settings=$(window_of '^Velmora$')
  if [ -z "$settings" ]; then
    echo "FAIL: no settings window at $dpi dpi"; status=1; kill "$pid"; continue
  fi
  sleep 1
  screenshot "$settings" "$shots/settings-$dpi.png"
  echo "$dpi dpi: the settings window is $(xwininfo -id "$settings" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
  form1=$(offset_of "$settings" $((313 * dpi / 96))x$((271 * dpi / 96)))
  click "$settings" "$form1" $((225 * dpi / 96)) $((50 * dpi / 96)) # the "Settings 2" tab
  sleep 0.5
  screenshot "$settings" "$shots/settings-page2-$dpi.png"
  click "$settings" "$form1" $((84 * dpi / 96)) $((252 * dpi / 96)) # "Generate Code"
  output=$(window_of '^Cut and Paste window$' 20)
  if [ -n "$output" ]; then
    sleep 1
    screenshot "$output" "$shots/output-$dpi.png"
  else
    echo "FAIL: no output window at $dpi dpi"; status=1
  fi
  form2=$(offset_of "$output" $((640 * dpi / 96))x$((353 * dpi / 96)))
  click "$output" "$form2" $((588 * dpi / 96)) $((332 * dpi / 96)) # "Close"
  click "$settings" "$form1" $((228 * dpi / 96)) $((252 * dpi / 96)) # "Quit"
  ended "$pid" 20 || { echo "FAIL: Quit did not end the program at $dpi dpi"; kill "$pid"; status=1; }
done
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w
ls "$shots"
exit $status
