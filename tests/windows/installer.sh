#!/bin/sh
# The installer under Wine: /S installs for the current user, with the
# program, its licence folder (as licences.sh checks it, and the same as
# the zip's), its Start menu entry and its entry among the installed apps;
# the installed velmora.exe starts and "Quit" ends it with exit code 0; the
# uninstaller's /S leaves none of its files and no registry key of ours.
# Usage: installer.sh SETUP.EXE SCRATCH-DIR ZIP-LICENCE-FOLDER
#        (on an X server, in a Wine prefix)
set -u
setup=$1 scratch=$2 zip_licences=$3
. "$(dirname "$0")/desktop.sh"
fail() { echo "FAIL: $*"; exit 1; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
unix_path() { winepath -u "$1" 2>/dev/null; }

wine "$setup" /S || fail "the installer failed"
wineserver -w
programs=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')\\Programs\\Velmora
installed=$(unix_path "$programs")
[ -f "$installed/velmora.exe" ] || fail "no velmora.exe in $installed"
[ -f "$installed/platforms/qwindows.dll" ] || fail "no platform plugin installed"
sh "$(dirname "$0")/licences.sh" "$installed/licences" "$(basename "$setup" -setup.exe)" ||
  fail "the installed licence folder"
diff -r "$zip_licences" "$installed/licences" || fail "the installed licence folder differs from the zip's"
wine reg query "$key" /v DisplayName 2>/dev/null | grep -q Velmora || fail "no entry among the installed apps"
for value in Publisher DisplayVersion DisplayIcon EstimatedSize UninstallString; do
  wine reg query "$key" /v $value >/dev/null 2>&1 || fail "the entry lacks $value"
done
find "$WINEPREFIX/drive_c" -name 'Velmora.lnk' | grep -q . || fail "no Start menu entry"
printf '%s\n' "installed in $programs, with its Start menu entry and uninstaller entry"

wine "$installed/velmora.exe" &
pid=$!
settings=$(window_of '^Velmora$')
[ -n "$settings" ] || { kill "$pid"; fail "the installed program showed no window"; }
click "$settings" "$(offset_of "$settings" 313x271)" 228 252 # "Quit"
ended "$pid" 20 || { kill "$pid"; fail "the installed program did not end on Quit"; }
wait "$pid" || fail "the installed program ended with exit code $?"
echo "the installed program starts and quits with exit code 0"

wine "$installed/uninstall.exe" /S /CurrentUser || fail "the uninstaller failed"
# The uninstaller copies itself elsewhere and runs from there: wait for it.
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(find "$installed")"
find "$WINEPREFIX/drive_c" -name 'Velmora.lnk' | grep -q . && fail "the Start menu entry is left"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall key is left"
grep -i '^\[.*velmora' "$WINEPREFIX"/*.reg && fail "a registry entry of ours is left"
left=$(find "$WINEPREFIX/drive_c" -iname '*velmora*')
[ -z "$left" ] || fail "left behind: $left"
echo "uninstalled: no file, shortcut or registry key of ours left"
