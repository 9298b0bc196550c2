#!/bin/sh
# Cross-builds Qt's qtbase for Windows x64 from Debian's qt6-base source, as
# shared libraries, with only what Velmora and its tests use: Core, Gui,
# Widgets, Test, the windows platform plugin and the Windows styles; the
# host's Qt of the same version gives moc, rcc and uic.
# Usage: windows-qt.sh SOURCE-DIR BUILD-DIR PREFIX   (in the Windows root)
set -eu
src=$1 build=$2 prefix=$3
here=$(cd "$(dirname "$0")/.." && pwd)
# Every time Qt records (its resources' file times) is that of its Debian
# source, so that the same source gives the same DLLs.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
export SOURCE_DATE_EPOCH
# Debian's source leaves out wintab.h, which the tablet support needs; the
# PNG reader stays for the banner; the rest is off so that the build stays
# small: no network, SQL, D-Bus, XML, printing or Vulkan, no ICU
# (Qt on Windows asks Windows for what ICU would give), no pkg-config (it
# would find the host's libraries). OpenGL stays, loaded at run time only
# where used (Qt's dynamic OpenGL): Qt 6.8's windows plugin does not build
# without it.
cmake -S "$src" -B "$build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$here/packaging/windows/toolchain.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DCMAKE_C_FLAGS="-ffile-prefix-map=$src/=" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$src/=" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DQT_GENERATE_SBOM=OFF \
  -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF \
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
  -DFEATURE_vulkan=OFF \
  -DFEATURE_tabletevent=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
  -DFEATURE_sessionmanager=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_testlib=ON -DFEATURE_png=ON
nice -n 10 cmake --build "$build" --parallel 8
cmake --install "$build"
