#!/bin/sh
# Screenshots of both windows under Wine, for the Windows version the prefix
# reports (VERSION names the files), light and dark (the AppsUseLightTheme
# value Qt reads), at 100 %, 150 % and 200 % (Wine's LogPixels, 96, 144 and
# 192 dots per inch), as PNG files in OUT-DIR: settings-VERSION-SCHEME-DPI.png
# and settings-page2-... (its two pages) and output-.... In each view a UI
# Automation client reads the window's tree (uia_tree.exe; uia_tree.py checks
# its names, types and rectangles), and the contrast of every caption and
# text it finds shown is measured in the screenshot (contrast.py).
# Usage: screenshots.sh VELMORA.EXE UIA_TREE.EXE VERSION OUT-DIR SCRATCH-DIR
#        (on an X server, in a Wine prefix)
set -u
exe=$1 uia=$2 version=$3 shots=$4 scratch=$5
here=$(cd "$(dirname "$0")" && pwd)
. "$here/desktop.sh"
mkdir -p "$shots" "$scratch"
status=0
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'

# look VIEW TITLE WINDOW NAME: the screenshot NAME.png of the window, its
# tree, and the contrast of what the tree shows.
look() {
  view=$1 title=$2 window=$3 name=$4
  screenshot "$window" "$shots/$name.png"
  if ! timeout 60 wine "$uia" "$title" >"$scratch/$name.tree" 2>"$scratch/$name.tree.log"; then
    echo "FAIL: $name: the UI Automation client read no tree: $(cat "$scratch/$name.tree.log")"
    status=1
    return
  fi
  python3 "$here/uia_tree.py" "$view" "$scratch/$name.tree" >"$scratch/$name.check" || status=1
  grep '^FAIL' "$scratch/$name.check"
  set -- $(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
  python3 "$here/contrast.py" "$shots/$name.png" "$scratch/$name.tree" "$1" "$2" "$dpi" >"$scratch/$name.contrast" ||
    status=1
  grep 'FAIL' "$scratch/$name.contrast"
  echo "$name: $(tail -1 "$scratch/$name.check" | sed 's/^[^:]*: //'); $(tail -1 "$scratch/$name.contrast" | sed 's/^[^:]*: //')"
}

for scheme in light dark; do
  light=1
  [ $scheme = light ] || light=0
  wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d $light /f >/dev/null 2>&1
  for dpi in 96 144 192; do
    suffix=$version-$scheme-$dpi
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    wineserver -w
    wine "$exe" &
    pid=$!
    settings=$(window_of '^Velmora$')
    if [ -z "$settings" ]; then
      echo "FAIL: no settings window ($suffix)"; status=1; kill "$pid"; continue
    fi
    sleep 1
    echo "$suffix: the settings window is $(xwininfo -id "$settings" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
    look settings Velmora "$settings" "settings-$suffix"
    form1=$(offset_of "$settings" $((313 * dpi / 96))x$((271 * dpi / 96)))
    click "$settings" "$form1" $((225 * dpi / 96)) $((50 * dpi / 96)) # the "Settings 2" tab
    sleep 0.5
    look settings-page2 Velmora "$settings" "settings-page2-$suffix"
    click "$settings" "$form1" $((84 * dpi / 96)) $((252 * dpi / 96)) # "Generate Code"
    output=$(window_of '^Cut and Paste window$' 20)
    if [ -n "$output" ]; then
      sleep 1
      look output 'Cut and Paste window' "$output" "output-$suffix"
      form2=$(offset_of "$output" $((640 * dpi / 96))x$((353 * dpi / 96)))
      click "$output" "$form2" $((588 * dpi / 96)) $((332 * dpi / 96)) # "Close"
    else
      echo "FAIL: no output window ($suffix)"; status=1
    fi
    click "$settings" "$form1" $((228 * dpi / 96)) $((252 * dpi / 96)) # "Quit"
    ended "$pid" 20 || { echo "FAIL: Quit did not end the program ($suffix)"; kill "$pid"; status=1; }
  done
done
wine reg delete "$personalize" /v AppsUseLightTheme /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver -w
exit $status
