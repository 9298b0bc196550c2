#!/bin/sh
# Runs `make test` (or other make targets) as a new user would on a fresh
# Debian root of RELEASE: a clone of the checked-out commit in a minimal root
# (debootstrap's minbase, plus make and git), where the project's own files
# install everything else.
# The minimal root, the downloaded packages and the compiler cache are kept
# per release under ROOTS (/var/cache/velmora-roots unless set), so that a
# second run downloads little and builds from the cache; each run starts
# from a copy of the minimal root, which is made anew once it is a week old.
# With TREE=archive the source is the tree git archive makes of the commit
# (a forge's source download: no .git) rather than a clone.
# Usage: test-release.sh RELEASE [TARGET...]   (as root; RELEASE: bookworm,
# trixie, testing, ...)
set -eu
[ $# -ge 1 ] || { echo "usage: $0 RELEASE [TARGET...]" >&2; exit 2; }
release=$1
shift
[ $# -ge 1 ] || set -- test
[ "$(id -u)" -eq 0 ] || { echo "test-release: debootstrap and chroot need root" >&2; exit 1; }
source=$(cd "$(dirname "$0")/.." && pwd)
roots=${ROOTS:-/var/cache/velmora-roots}
mirror=${MIRROR:-http://deb.debian.org/debian}
cache=$roots/$release
base=$cache/base
run=$cache/run
mkdir -p "$cache/archives" "$cache/ccache"

missing=""
for tool in debootstrap unshare git; do
  command -v $tool >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap util-linux git
fi

# sources_of RELEASE: the suites a standard installation reads; testing has
# no updates or security suite of its own that the release's users rely on.
sources_of() {
  case $1 in
    testing | unstable | sid | forky) suites=$1 ;;
    *) suites="$1 $1-updates" ;;
  esac
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
    "$mirror" "$suites" /usr/share/keyrings/debian-archive-keyring.gpg
  case $1 in
    testing | unstable | sid | forky) ;;
    *) printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
      "${mirror%/debian}/debian-security" "$1" /usr/share/keyrings/debian-archive-keyring.gpg ;;
  esac
}

make_base() {
  rm -rf "$base.new"
  # A release this debootstrap does not know yet is made as sid is.
  script=/usr/share/debootstrap/scripts/$release
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  echo "test-release: making a minimal $release root"
  debootstrap --variant=minbase --include=make,git,ca-certificates --cache-dir="$cache/archives" \
    "$release" "$base.new" "$mirror" "$script" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log"; exit 1; }
  rm -f "$base.new/etc/apt/sources.list"
  sources_of "$release" >"$base.new/etc/apt/sources.list.d/debian.sources"
  # A mirror that keeps a snapshot of the archive serves testing's index
  # past the week it is signed for; the root reads it all the same.
  echo 'Acquire::Check-Valid-Until "false";' >"$base.new/etc/apt/apt.conf.d/80snapshot-mirror"
  rm -rf "$base"
  mv "$base.new" "$base"
}

if [ ! -d "$base" ] || [ -n "$(find "$base" -maxdepth 0 -mtime +7)" ]; then
  make_base
fi

started=$(date +%s)
rm -rf "$run"
cp -a "$base" "$run"
if [ "${TREE:-clone}" = archive ]; then
  mkdir "$run/src"
  git -C "$source" archive --format=tar HEAD | tar -x -C "$run/src"
else
  git clone -q --no-local "$source" "$run/src"
fi
# The root reaches the network as this machine does: its name servers, and
# the certificate authorities it trusts beyond Debian's (a proxy's own).
cp /etc/resolv.conf "$run/etc/resolv.conf"
cp /usr/local/share/ca-certificates/*.crt "$run/usr/local/share/ca-certificates/" 2>/dev/null || true

# The root's own mounts live in a mount namespace of this run alone, so that
# they end with it and removing the copy never reaches the host's /dev.
status=0
unshare --mount --propagation private --fork sh -eu -c '
  run=$1
  cache=$2
  shift 2
  mount --rbind /dev "$run/dev"
  mount -t proc proc "$run/proc"
  mount --rbind /sys "$run/sys"
  mount -t tmpfs tmpfs "$run/tmp"
  mount --bind "$cache/archives" "$run/var/cache/apt/archives"
  mkdir -p "$run/root/.cache/ccache"
  mount --bind "$cache/ccache" "$run/root/.cache/ccache"
  exec chroot "$run" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM=dumb ${CI:+CI=$CI} ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
    sh -c "update-ca-certificates >/dev/null && cd /src && exec make \"\$@\"" make "$@"
' sh "$run" "$cache" "$@" || status=$?
echo "test-release: $release: make $* exited $status after $(($(date +%s) - started)) s"
exit $status
