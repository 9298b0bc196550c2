#!/bin/sh
# Builds the Debian package from a build tree and checks it: it holds exactly
# what the install rules place, depends on what the program loads, and
# lintian finds no error in it.
# Usage: check_package.sh BUILD_DIR [QT_VERSION]
# QT_VERSION: the Qt build the program relies on a private class of, where
# it does; the package must then name that build, and otherwise none.
set -eu
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/velmora_*_amd64.deb)
echo "built $(basename "$deb")"

# Files and links, without directories, as paths below the root.
DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >/dev/null
(cd "$scratch/root" && find . ! -type d | sed 's|^\.||' | sort) >"$scratch/installed"
dpkg-deb -c "$deb" | grep -v '^d' | awk '{print $6}' | sed 's|^\.||' | sort >"$scratch/packaged"
diff -u "$scratch/installed" "$scratch/packaged" || fail "the package differs from the install rules"
echo "contents: $(wc -l <"$scratch/packaged") files, the same as the install rules place"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# ICU's package carries its version in its name (libicu72 on Debian 12,
# libicu76 on 13): any one of them.
for needed in libqt6widgets6 'libicu[0-9][0-9]*' fonts-dejavu-core fonts-dejavu-extra qt6-wayland; do
  echo "$depends" | grep -q "$needed" || fail "Depends lacks $needed"
done

tied_to_qt=${2:-}
if [ -n "$tied_to_qt" ]; then
  echo "$depends" | grep -qF "qt6-base-abi (= $tied_to_qt)" || fail "Depends does not name Qt $tied_to_qt"
elif echo "$depends" | grep -q "qt6-base-abi"; then
  fail "Depends ties the package to one Qt build"
fi

dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/bin/velmora >"$scratch/velmora"
readelf -S "$scratch/velmora" | grep -q '\.comment' && fail "the program keeps its .comment section"

lintian --fail-on error --display-info "$deb" >"$scratch/lintian.log" 2>&1 || status=$?
grep -v '^running with root privileges' "$scratch/lintian.log" || true
[ "${status:-0}" -eq 0 ] || fail "lintian reports errors"
echo "PASS: the package is complete and lintian reports no error"
