#!/bin/sh
# Writes the licence folder the zip and the installer carry: the licence
# texts and notices of all that the Windows build ships, each the file
# Debian 13 ships in this root or in the source packages built (or the part
# of it that README.txt names), unchanged; Qt's notice and the index are
# filled in from packaging/windows/licences/.
# Usage: windows-licences.sh FOLDER QT-SOURCE-DIR ICU-SOURCE-DIR VERSION   (in the Windows root)
set -eu
folder=$1 qt_src=$2 icu_src=$3 version=$4
here=$(cd "$(dirname "$0")/.." && pwd)
gcc_copyright=/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
rm -rf "$folder"
mkdir -p "$folder"

# version_of PACKAGE [source]: its version, or that of the source package
# it was built from; upstream VERSION: a version without epoch and
# Debian's part.
version_of() { dpkg-query -W -f="\${${2:+source:}Version}" "$1"; }
upstream() { echo "$1" | sed 's/^[0-9]*://; s/[+~-].*//'; }
qt_version=$(version_of qt6-base-dev source)
icu_version=$(version_of libicu-dev source)
gcc_version=$(version_of gcc-mingw-w64-x86-64-posix-runtime)
mingw_version=$(version_of mingw-w64-x86-64-dev)
dejavu_version=$(version_of fonts-dejavu-extra)
fill() {
  sed -e "s|@VERSION@|$version|g" \
    -e "s|@QT_VERSION@|$qt_version|g" -e "s|@QT_UPSTREAM@|$(upstream "$qt_version")|g" \
    -e "s|@ICU_VERSION@|$icu_version|g" -e "s|@ICU_UPSTREAM@|$(upstream "$icu_version")|g" \
    -e "s|@GCC_VERSION@|$gcc_version|g" -e "s|@GCC_UPSTREAM@|$(upstream "$gcc_version")|g" \
    -e "s|@MINGW_VERSION@|$mingw_version|g" -e "s|@MINGW_UPSTREAM@|$(upstream "$mingw_version")|g" \
    -e "s|@DEJAVU_VERSION@|$dejavu_version|g" "$1"
}
fill "$here/packaging/windows/licences/README.txt.in" >"$folder/README.txt"
fill "$here/packaging/windows/licences/Qt-NOTICE.txt.in" >"$folder/Qt-NOTICE.txt"

cp "$here/LICENSE" "$folder/Velmora-MIT.txt"
cp "$qt_src/LICENSES/LGPL-3.0-only.txt" "$folder/Qt-LGPL-3.0.txt"
cp "$qt_src/LICENSES/GPL-3.0-only.txt" "$folder/Qt-GPL-3.0.txt"
cp "$qt_src/debian/copyright" "$folder/Qt-copyright.txt"
# Qt6Gui.dll holds on Windows alone the D3D12 Memory Allocator, of which
# Debian's copyright file (written for Linux) says nothing.
cp "$qt_src/src/3rdparty/D3D12MemoryAllocator/LICENSE.txt" "$folder/Qt-D3D12MemoryAllocator-LICENSE.txt"
cp "$icu_src/LICENSE" "$folder/ICU-LICENSE.txt"
cp "$gcc_copyright" "$folder/GCC-copyright.txt"
cp /usr/share/common-licenses/GPL-3 "$folder/GCC-GPL-3.0.txt"
cp "$mingw_copyright" "$folder/MinGW-w64-copyright.txt"
cp /usr/share/doc/fonts-dejavu-extra/copyright "$folder/DejaVu-copyright.txt"

# The exception's text, from its title to the last line of its section 2,
# as GCC's copyright file holds it.
sed -n '/^GCC RUNTIME LIBRARY EXCEPTION$/,/^requirements of the license of GCC\.$/p' "$gcc_copyright" \
  >"$folder/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt"
grep -q '^Version 3.1, 31 March 2009$' "$folder/GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt" ||
  { echo "windows-licences: no runtime library exception 3.1 in $gcc_copyright" >&2; exit 1; }

# winpthreads' paragraphs of MinGW-w64's machine-readable copyright file
# (those whose Files name winpthreads, but for its tests, which the DLL
# does not hold), and after them each licence they name whose text stands
# in a paragraph of its own.
python3 - "$mingw_copyright" >"$folder/winpthreads-copyright.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = re.split(r"\n[ \t]*\n", text.strip("\n"))
def value(paragraph, name):
    # A field's first line and its continuation lines.
    found = re.search(r"^%s:(.*(?:\n[ \t].*)*)" % name, paragraph, re.M)
    return found.group(1) if found else ""
ours = [p for p in paragraphs
        if "mingw-w64-libraries/winpthreads/" in value(p, "Files") and "/tests_pthread/" not in value(p, "Files")]
named = []
for p in ours:
    name, _, text = value(p, "License").partition("\n")
    if not text.strip() and name.strip() not in named:
        named.append(name.strip())
texts = [p for p in paragraphs if not value(p, "Files") and value(p, "License").partition("\n")[0].strip() in named]
if not ours or len(texts) != len(named):
    sys.exit("windows-licences: winpthreads' paragraphs or the licences they name not found")
print("\n\n".join(ours + texts))
PY
if find "$folder" -type f -empty | grep . >&2; then
  echo "windows-licences: the files above are empty" >&2
  exit 1
fi
