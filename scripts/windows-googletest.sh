#!/bin/sh
# Cross-builds Debian's GoogleTest source (/usr/src/googletest) for Windows
# x64, static, for the generator's tests.
# Usage: windows-googletest.sh BUILD-DIR PREFIX   (in the Windows root)
set -eu
build=$1 prefix=$2
here=$(cd "$(dirname "$0")/.." && pwd)
cmake -S /usr/src/googletest -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/packaging/windows/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF
nice cmake --build "$build" --parallel 4
cmake --install "$build"
rm -rf "$build"
