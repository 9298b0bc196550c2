#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all present; otherwise installs what is missing
# with apt-get, as root or through sudo.
set -eu

PACKAGES="
  make cmake ninja-build g++ clang libclang-rt-14-dev ccache
  ca-certificates
  libicu-dev libgtest-dev libbenchmark-dev
  nodejs
  qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth xdotool xclip
  desktop-file-utils appstream
  chromium
"
# Debian's nodejs comes without npm; some repackaged builds carry their own.
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"

missing=""
for package in $PACKAGES; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "install-deps: these Debian packages are missing:$missing" >&2
  echo "install-deps: run 'make deps' as root, or install sudo, to install them." >&2
  exit 1
fi

echo "install-deps: installing$missing"
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
