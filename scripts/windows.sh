#!/bin/sh
# Builds Velmora for Windows x64 (`make windows`) or tests that build under
# Wine (`make test-windows`), in a Debian 13 root: its cross compiler, Qt 6.8
# host tools and sources make the build the same on any host release. The
# root is the minimal one test-release.sh keeps (scripts/roots.sh) with the
# packages of `install-deps.sh windows`, kept beside it and made anew when
# that script changes. Qt and ICU cross-built stay in CACHE
# (/var/cache/velmora-windows unless set), each made anew when its recipe
# changes. What it writes lands in build/windows/ of this tree.
# Usage: windows.sh build|test   (as root)
set -eu
step=${1:-build}
release=trixie
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/scripts/roots.sh"
ensure_base
# Qt's and ICU's sources come from the archive's source packages.
EXTRA_SOURCES=$(sources_of "$release" | sed 's/^Types: deb$/Types: deb-src/') make_root windows windows

windows_cache=${CACHE:-/var/cache/velmora-windows}
mkdir -p "$windows_cache"
# The commit's time, for every time in what is built; the root has no git
# of this tree (a worktree's .git points outside it).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(sed -n '1{/^[0-9][0-9]*$/p}' "$source/.source-date-epoch")
  [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct 2>/dev/null || true)
  [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$source/packaging/changelog" | head -1)" +%s)
fi
export SOURCE_DATE_EPOCH
BINDS="$source:/src $windows_cache:/var/cache/velmora-windows" in_root "$cache/windows" \
  sh /src/scripts/windows-in-root.sh "$step"
