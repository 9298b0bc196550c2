#!/bin/sh
# `make test-windows` inside the Windows root: on an X server of its own
# (tests/on_xvfb.sh) and in a Wine prefix made fresh for the run, the
# cross-built test suites (ctest, through wine.sh), the real program from
# the zip driven through X (program.sh), its licence folder (licences.sh),
# the source archive (source.sh), screenshots of both windows light and dark
# at 96, 144 and 192 dots per inch with their UI Automation trees and
# contrast checked (screenshots.sh) and the installer (installer.sh), all but
# the licences and the source with Wine reporting Windows 10 and then
# Windows 11. Prints a closing
# line "N passed, N failed" and fails when any failed.
# Usage: run.sh BUILD-TREE OUT-DIR VERSION   (DLL_DIRS as wine.sh needs)
set -u
tree=$1 out=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec sh "$here/../on_xvfb.sh" sh "$0" "$@"
fi
name=velmora-$version-windows-x64
run=$out/test-run
rm -rf "$run"
mkdir -p "$run"
export WINEPREFIX=$run/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
passed=0 failed=0
result() {
  if [ "$2" -eq 0 ]; then
    passed=$((passed + 1)); echo "PASS: $1"
  else
    failed=$((failed + 1)); echo "FAIL: $1"
  fi
}

started=$(date +%s)
wineboot --init >"$run/wineboot.log" 2>&1
wineserver -w
echo "windows: Wine prefix made in $(($(date +%s) - started)) s"

# The program as a user gets it: the zip unpacked, nothing else on its path.
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$out/$name.zip" "$run/portable"
exe=$run/portable/$name/velmora.exe
sh "$here/licences.sh" "$run/portable/$name/licences" "$name"
result "the licence folder in the zip" $?
sh "$here/source.sh" "$out/$name-source.tar" "$here/../.."
result "the source archive: Debian's qtbase and ICU sources and their recipes" $?
rm -rf "$out/screenshots"

# The suites, four at a time; the windows' suites one at a time, as they
# share one desktop (their RESOURCE_LOCK).
suites() {
  started=$(date +%s)
  rm -f "$tree"/tests/windows/*.log
  ctest --test-dir "$tree" --output-on-failure --timeout 300 --parallel 4 \
    >"$run/ctest-$1.log" 2>&1
  grep -E "^ *[0-9]+/[0-9]+ Test|tests passed|The following|Failed|\*\*\*" "$run/ctest-$1.log" | grep -v " Passed " | head -60
  for log in "$tree"/tests/windows/*.log; do
    grep -E "^(FAIL|XPASS)|^Totals" "$log" 2>/dev/null | sed "s|^|$1: $(basename "$log" .log): |"
  done
  ctest_passed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$run/ctest-$1.log")
  if [ -n "$ctest_passed" ]; then
    set -- "$1" $ctest_passed
    passed=$((passed + $2 - $3)) failed=$((failed + $3))
    echo "windows: $1: ctest: $(($2 - $3)) of $2 passed in $(($(date +%s) - started)) s"
  else
    failed=$((failed + 1)); tail -30 "$run/ctest-$1.log"
  fi
}

# Everything runs with Wine reporting Windows 10 (build 19043) and then
# Windows 11 (build 22000), where Qt would pick another style by itself.
for version in win10 win11; do
  build=19043
  [ $version = win10 ] || build=22000
  wine winecfg /v $version >/dev/null 2>&1
  wineserver -w
  reported=$(wine cmd /c ver 2>/dev/null | tr -d '\r' | grep .)
  echo "$reported" | grep -q "10\.0\.$build"
  result "$version: Wine reports build $build ($reported)" $?
  suites $version
  sh "$here/program.sh" "$exe" "$out/emit_snippet" "$run"
  result "$version: the program from the zip, driven through X" $?
  sh "$here/screenshots.sh" "$exe" "$tree/tests/windows/uia_tree.exe" $version "$out/screenshots" "$run/looks"
  result "$version: screenshots light and dark at 96, 144 and 192 dpi, their UI Automation trees and contrast" $?
  sh "$here/installer.sh" "$out/$name-setup.exe" "$run" "$run/portable/$name/licences"
  result "$version: the installer: install, its licence folder, start, quit, uninstall" $?
done

# The forms look the same whichever version Wine reports.
same=0
for shot in "$out"/screenshots/*-win10-*.png; do
  dpi=${shot##*-}
  python3 "$here/same_look.py" "$shot" "$(echo "$shot" | sed 's/-win10-/-win11-/')" "${dpi%.png}" || same=1
done
result "every screenshot the same reporting Windows 10 and 11" $same
ls "$out/screenshots" | wc -l | sed 's/$/ screenshots in build\/windows\/screenshots/'

wineserver -k 2>/dev/null
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
