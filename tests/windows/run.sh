#!/bin/sh
# `make test-windows` inside the Windows root: on an X server of its own
# (tests/on_xvfb.sh) and in a Wine prefix made fresh for the run, the
# cross-built test suites (ctest, through wine.sh), the real program from
# the zip driven through X (program.sh), its licence folder (licences.sh),
# the source archive (source.sh), the installer (installer.sh) and
# screenshots of both windows at 96 and 192 dots per inch. Prints a closing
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

# The suites, four at a time; the windows' suites one at a time, as they
# share one desktop (their RESOURCE_LOCK).
started=$(date +%s)
rm -f "$tree"/tests/windows/*.log
ctest --test-dir "$tree" --output-on-failure --timeout 300 --parallel 4 \
  >"$run/ctest.log" 2>&1
grep -E "^ *[0-9]+/[0-9]+ Test|tests passed|The following|Failed|\*\*\*" "$run/ctest.log" | grep -v " Passed " | head -60
for log in "$tree"/tests/windows/*.log; do
  grep -E "^(FAIL|XPASS)|^Totals" "$log" 2>/dev/null | sed "s|^|$(basename "$log" .log): |"
done
ctest_passed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2 \1/p' "$run/ctest.log")
if [ -n "$ctest_passed" ]; then
  set -- $ctest_passed
  passed=$((passed + $1 - $2)) failed=$((failed + $2))
  echo "windows: ctest: $(($1 - $2)) of $1 passed in $(($(date +%s) - started)) s"
else
  failed=$((failed + 1)); tail -30 "$run/ctest.log"
fi

# The program as a user gets it: the zip unpacked, nothing else on its path.
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$out/$name.zip" "$run/portable"
exe=$run/portable/$name/velmora.exe
sh "$here/licences.sh" "$run/portable/$name/licences" "$name"
result "the licence folder in the zip" $?
sh "$here/source.sh" "$out/$name-source.tar" "$here/../.."
result "the source archive: Debian's qtbase and ICU sources and their recipes" $?
sh "$here/program.sh" "$exe" "$out/emit_snippet" "$run"
result "the program from the zip, driven through X" $?
sh "$here/screenshots.sh" "$exe" "$out/screenshots"
result "screenshots at 96, 144 and 192 dpi in $out/screenshots" $?
sh "$here/installer.sh" "$out/$name-setup.exe" "$run" "$run/portable/$name/licences"
result "the installer: install, its licence folder, start, quit, uninstall" $?

wineserver -k 2>/dev/null
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
