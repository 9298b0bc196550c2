#!/bin/sh
# Installs the Debian packages that one or more purposes need:
#   run      building and running the program
#   package  building its Debian package (adds to run)
#   test     the whole suite, benchmarks and fuzzing (adds to package)
#   windows  the Windows build and its tests under Wine, in the Debian 13
#            root scripts/windows.sh makes (cross compiler, Qt's host tools,
#            the sources it cross-builds, Wine, NSIS)
# Does nothing when they are all present; otherwise installs what is missing
# with apt-get, as root or through sudo. A name of the form new|old is a
# package Debian renamed: either installed will do, and the first that the
# release has is installed.
# Usage: install-deps.sh run|package|test|windows
set -eu

RUN="
  make cmake ninja-build g++ ccache
  pkgconf libicu-dev qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  qt6-wayland
  fonts-dejavu-core fonts-dejavu-extra
"
# With Qt before 6.8 (Debian 12) the program makes one Wayland request of its
# own, through Qt's private platform header and Wayland's client library.
OLD_QT="
  qt6-base-private-dev libwayland-dev wayland-protocols
"
PACKAGE="
  dpkg-dev file
"
TEST="
  clang libclang-rt-dev llvm ca-certificates
  libgtest-dev libbenchmark-dev
  nodejs
  xvfb xdotool xclip x11-utils wmctrl libxcb-xtest0-dev
  weston wl-clipboard
  openbox dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca speech-dispatcher
  desktop-file-utils appstream lintian faketime
  chromium firefox-esr webkitgtk-webdriver|webkit2gtk-driver
"

WINDOWS="
  make cmake ninja-build ccache g++ libicu-dev dpkg-dev python3
  g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools googletest
  wine wine64 nsis
  xvfb xdotool xclip x11-utils x11-apps netpbm
  librsvg2-bin icoutils fonts-dejavu-extra
"

# The version of Qt installed, or else the one the release offers; none
# known (no package lists yet) counts as old.
qt_version() {
  version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
  [ -n "$version" ] || version=$(apt-cache policy qt6-base-dev 2>/dev/null | sed -n 's/^ *Candidate: //p')
  [ "$version" = "(none)" ] && version=""
  echo "$version"
}
version=$(qt_version)
if [ -z "$version" ] || dpkg --compare-versions "$version" lt 6.8; then
  RUN="$RUN $OLD_QT"
fi

case "${1:-}" in
  run) PACKAGES=$RUN ;;
  package) PACKAGES="$RUN $PACKAGE" ;;
  test)
    PACKAGES="$RUN $PACKAGE $TEST"
    # Debian's nodejs comes without npm; some repackaged builds carry their own.
    command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"
    ;;
  windows) PACKAGES=$WINDOWS ;;
  *)
    echo "usage: $0 run|package|test|windows" >&2
    exit 2
    ;;
esac

installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)" = "install ok installed" ]
}

missing=""
for names in $PACKAGES; do
  found=""
  for package in $(echo "$names" | tr '|' ' '); do
    installed "$package" && found=yes
  done
  [ -n "$found" ] || missing="$missing $names"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install-deps: these Debian packages are missing:$missing" >&2
  echo "install-deps: run this as root, or install sudo, to install them." >&2
  exit 1
fi

echo "install-deps: installing$missing"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update

# candidate NEW|OLD...: the first of the names that the release has.
candidate() {
  for package in $(echo "$1" | tr '|' ' '); do
    version=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [ -n "$version" ] && [ "$version" != "(none)" ] && { echo "$package"; return; }
  done
  echo "${1%%|*}"
}

wanted=""
for names in $missing; do
  wanted="$wanted $(candidate "$names")"
done
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $wanted
