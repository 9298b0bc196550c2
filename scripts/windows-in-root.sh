#!/bin/sh
# The Windows build's steps inside the Debian 13 root scripts/windows.sh
# makes, with this tree at /src: the cross-built Qt, ICU and GoogleTest,
# each kept under /var/cache/velmora-windows and made anew when its recipe
# or the Debian version it is built from changes; then Velmora itself.
# Usage: windows-in-root.sh build|test
set -eu
step=${1:-build}
cache=/var/cache/velmora-windows
src=/src
mkdir -p "$cache/sources"

version_of() { dpkg-query -W -f='${Version}' "$1"; }
# recipe_key FILE... -- WORD...: a short hash of the files and the words.
recipe_key() {
  { while [ "$1" != -- ]; do cat "$src/$1"; shift; done; shift; echo "$@"; } | sha256sum | cut -c1-16
}
# unpacked PACKAGE VERSION: the directory of the Debian source, fetched
# and unpacked once.
unpacked() {
  dir=$cache/sources/$1-$2
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.new" && mkdir -p "$dir.new"
    (cd "$dir.new" && apt-get source -q --only-source "$1=$2" >fetch.log 2>&1) || { tail -20 "$dir.new/fetch.log" >&2; exit 1; }
    mv "$dir.new" "$dir"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}
# built NAME KEY COMMAND...: runs COMMAND PREFIX once for NAME-KEY in the
# cache, timed, and keeps its prefix; older builds of NAME go.
built() {
  name=$1 key=$2
  shift 2
  prefix=$cache/$name-$key
  if [ ! -f "$prefix/.complete" ]; then
    find "$cache" -maxdepth 1 -name "$name-*" ! -name "$name-$key" -exec rm -rf {} +
    rm -rf "$prefix"
    echo "windows: building $name ($key)" >&2
    started=$(date +%s)
    "$@" "$prefix" >"$cache/$name.log" 2>&1 || { tail -40 "$cache/$name.log" >&2; echo "windows: $name failed, log: $cache/$name.log" >&2; exit 1; }
    echo "windows: $name built in $(($(date +%s) - started)) s" >&2
    touch "$prefix/.complete"
  fi
  echo "$prefix"
}

mingw=$(version_of g++-mingw-w64-x86-64-posix)

build_qt() {
  version=$(version_of qt6-base-dev)
  qt_src=$(unpacked qt6-base "$version")
  built qt "$(recipe_key scripts/windows-qt.sh packaging/windows/toolchain.cmake -- "$version" "$mingw")" \
    sh -c 'sh "$1/scripts/windows-qt.sh" "$2" "$3/qt-build" "$4" && rm -rf "$3/qt-build"' sh "$src" "$qt_src" "$cache"
}
build_icu() {
  version=$(version_of libicu-dev)
  icu_src=$(unpacked icu "$version")
  built icu "$(recipe_key scripts/windows-icu.sh -- "$version" "$mingw")" \
    sh "$src/scripts/windows-icu.sh" "$icu_src" "$cache/icu-build"
}
build_gtest() {
  version=$(version_of googletest)
  built googletest "$(recipe_key scripts/windows-googletest.sh packaging/windows/toolchain.cmake -- "$version" "$mingw")" \
    sh "$src/scripts/windows-googletest.sh" "$cache/googletest-build"
}

# ICU and GoogleTest build beside Qt, the long pole.
others=$(mktemp)
{ build_icu && build_gtest; } >"$others" &
others_pid=$!
qt=$(build_qt)
wait "$others_pid"
icu=$(sed -n 1p "$others")
gtest=$(sed -n 2p "$others")
rm -f "$others"

version=$(sed -n 's/^project(velmora VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
out=$src/build/windows
tree=$out/tree
mkdir -p "$out"
# The MinGW runtime's DLLs, where the compiler finds them.
runtime=""
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  runtime="$runtime $(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)")"
done
export VELMORA_WINDOWS_PREFIXES="$icu $gtest"
export DLL_DIRS="$qt/bin$runtime"

# Velmora with the same CMake project as on Linux, built with Qt's own
# toolchain file over the MinGW one; its tests run under Wine (wine.sh).
# A tree configured against other builds of Qt, ICU or GoogleTest is made
# anew.
prefixes="$qt $icu $gtest"
[ "$(cat "$tree/.velmora-prefixes" 2>/dev/null)" = "$prefixes" ] || rm -rf "$tree"
if [ ! -f "$tree/build.ninja" ]; then
  cmake -S "$src" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_BENCH=OFF -DVELMORA_BUILD_TESTS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$src/packaging/windows/toolchain.cmake" \
    -DICU_ROOT="$icu" -DICU_INCLUDE_DIR="$icu/include" -DICU_UC_LIBRARY_RELEASE="$(ls "$icu"/lib/lib*icuuc.a)" \
    -DCMAKE_CXX_FLAGS=-DU_STATIC_IMPLEMENTATION -DCMAKE_CXX_STANDARD_LIBRARIES="$(ls "$icu"/lib/lib*icudt.a)" \
    -DGTest_DIR="$gtest/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="sh;$src/tests/windows/wine.sh" >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log"; exit 1; }
  echo "$prefixes" >"$tree/.velmora-prefixes"
fi
if [ "$step" = test ]; then
  nice cmake --build "$tree" --parallel 4
else
  nice cmake --build "$tree" --parallel 4 --target velmora
fi
sh "$src/scripts/windows-package.sh" "$tree/ui/velmora.exe" "$qt" "$out" "$version" $runtime

[ "$step" = test ] || exit 0
# The Linux build of the generator's snippet printer, for what the Windows
# program must copy.
g++ -std=c++20 -O1 -I"$src/generator" -I"$src/tests/support" "$src"/generator/*.cpp "$src/tests/browser/emit_snippet.cpp" \
  -licuuc -o "$out/emit_snippet"
sh "$src/tests/windows/run.sh" "$tree" "$out" "$version"
