#!/bin/sh
# Makes the portable zip and the installer from a built velmora.exe: the
# folder holds the program, the Qt DLLs and plugins it loads and the MinGW
# runtime's DLLs, stripped, and the licence folder (windows-licences.sh),
# every time in it SOURCE_DATE_EPOCH, so that the same source gives the
# same bytes.
# Usage: windows-package.sh VELMORA.EXE QT-PREFIX LICENCES-DIR OUT-DIR VERSION RUNTIME-DIR...
set -eu
exe=$1 qt=$2 licences=$3 out=$4 version=$5
shift 5
here=$(cd "$(dirname "$0")/.." && pwd)
name=velmora-$version-windows-x64
stage=$out/$name
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles"
cp "$exe" "$stage/velmora.exe"
for module in Core Gui Widgets; do
  cp "$qt/bin/Qt6$module.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt"/plugins/styles/*.dll "$stage/styles/"
for dll in libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll; do
  for dir in "$@"; do
    [ -f "$dir/$dll" ] && { cp "$dir/$dll" "$stage/"; break; }
  done
  [ -f "$stage/$dll" ] || { echo "windows-package: $dll not found in $*" >&2; exit 1; }
done
cp -r "$licences" "$stage/licences"
x86_64-w64-mingw32-strip --strip-all "$stage/velmora.exe"
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

python3 - "$stage" "$out/$name.zip" <<'PY'
import os, sys, time, zipfile
stage, target = sys.argv[1], sys.argv[2]
root = os.path.dirname(stage)
when = time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6]
when = max(when, (1980, 1, 1, 0, 0, 0))
paths = []
for folder, dirs, files in os.walk(stage):
    paths += [os.path.join(folder, f) for f in files]
# Entries in a fixed order and with fixed times and modes.
with zipfile.ZipFile(target + ".new", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for path in sorted(paths, key=lambda p: os.path.relpath(p, root)):
        entry = zipfile.ZipInfo(os.path.relpath(path, root).replace(os.sep, "/"), when)
        entry.external_attr = 0o644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as f:
            archive.writestr(entry, f.read(), compresslevel=9)
os.replace(target + ".new", target)
PY

size_kb=$(du -sk --apparent-size "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DSIZE_KB="$size_kb" \
  -DICON="$(dirname "$exe")/windows/velmora.ico" -DOUTFILE="$out/$name-setup.exe" \
  "$here/packaging/windows/installer.nsi"
