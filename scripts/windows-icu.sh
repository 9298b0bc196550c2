#!/bin/sh
# Cross-builds ICU's common library for Windows x64 from Debian's icu
# source, static, with ICU's own tools built for the host first (ICU's
# cross-build needs them). Only the common library and the stub data are
# kept: the generator asks for character properties alone, which the common
# library holds in its code, so the 30 MB data library is not needed.
# Usage: windows-icu.sh SOURCE-DIR BUILD-DIR PREFIX   (in the Windows root)
set -eu
src=$1/source build=$2 prefix=$3
rm -rf "$build"
mkdir -p "$build/host" "$build/cross/lib" "$prefix/lib" "$prefix/include"
# The host's own build makes ICU's data, which the stub replaces: the
# cross-build asks for the tools only.
(cd "$build/host" && "$src/configure" --disable-tests --disable-samples --disable-extras --disable-icuio \
  --disable-layoutex && nice make -j4)
(cd "$build/cross" && "$src/configure" --host=x86_64-w64-mingw32 --with-cross-build="$build/host" \
  CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
  CFLAGS="-O2 -ffile-prefix-map=$src/=" CXXFLAGS="-O2 -ffile-prefix-map=$src/=" \
  --enable-static --disable-shared --disable-tools --disable-tests --disable-samples --disable-extras \
  --disable-icuio --disable-layoutex && nice make -j4 -C stubdata && nice make -j4 -C common)
cp "$build/cross/lib/libsicuuc.a" "$build/cross/stubdata/libsicudt.a" "$prefix/lib/"
cp -r "$src/common/unicode" "$prefix/include/"
ls -l "$prefix/lib"
rm -rf "$build"
