#!/bin/sh
# Runs `make test` (or other make targets) as a new user would on a fresh
# Debian root of RELEASE: a clone of the checked-out commit in a minimal root
# (debootstrap's minbase, plus make and git), where the project's own files
# install everything else.
# Kept per release under ROOTS (/var/cache/velmora-roots unless set), so
# that a run takes minutes rather than most of an hour:
#   base/      the minimal root, made anew once it is a week old;
#   ready/     base with the packages of `install-deps.sh test` installed by
#              that script, made anew with base or when the script changes
#              (FRESH=1 makes both anew now);
#   archives/  the packages downloaded, ccache/ the compiler cache.
# Each run sees ready/ through an overlay of its own, which it throws away.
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
ready=$cache/ready
mkdir -p "$cache/archives" "$cache/ccache"

missing=""
for tool in debootstrap unshare git; do
  command -v $tool >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
  env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap util-linux git
fi

# sources_of RELEASE: the suites a standard installation reads. testing and
# unstable (forky, now) have no updates or security suite that their users
# rely on.
sources_of() {
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  case $1 in
    testing | unstable | sid | forky) suites=$1 security="" ;;
    *) suites="$1 $1-updates" security=yes ;;
  esac
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$mirror" "$suites" "$keyring"
  [ -z "$security" ] || printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
    "${mirror%/debian}/debian-security" "$1" "$keyring"
}

make_base() {
  rm -rf "$base.new" "$ready"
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
  mv "$base.new" "$base"
}

# in_root ROOT COMMAND...: runs COMMAND in ROOT as a new user's shell would,
# with the root's mounts in a mount namespace of this call alone, so that
# they end with it and removing the root never reaches the host's /dev.
# With an overlay directory as OVERLAY, ROOT is seen through it.
in_root() {
  root=$1
  shift
  unshare --mount --propagation private --fork sh -eu -c '
    root=$1 cache=$2 overlay=$3
    shift 3
    if [ -n "$overlay" ]; then
      mount -t overlay overlay -o "lowerdir=$root,upperdir=$overlay/upper,workdir=$overlay/work" "$overlay/root"
      root=$overlay/root
    fi
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    mount --bind "$cache/archives" "$root/var/cache/apt/archives"
    mkdir -p "$root/root/.cache/ccache"
    mount --bind "$cache/ccache" "$root/root/.cache/ccache"
    # The network as this machine reaches it: its name servers, and the
    # certificate authorities it trusts beyond Debian'"'"'s (a proxy'"'"'s own).
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/" 2>/dev/null || true
    exec chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root TERM=dumb LANG=C.UTF-8 ${CI:+CI=$CI} ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
      sh -c "update-ca-certificates >/dev/null && \"\$@\"" sh "$@"
  ' sh "$root" "$cache" "${OVERLAY:-}" "$@"
}

# The packages are installed by the project's own script, as `make test`
# installs them; the root is kept for as long as that script is the same.
make_ready() {
  rm -rf "$ready.new"
  echo "test-release: installing the test set in the $release root"
  cp -a "$base" "$ready.new"
  cp "$source/scripts/install-deps.sh" "$ready.new/tmp-install-deps.sh"
  in_root "$ready.new" sh /tmp-install-deps.sh test >"$cache/install.log" 2>&1 ||
    { tail -30 "$cache/install.log"; exit 1; }
  grep -E "newly installed|^Need to get" "$cache/install.log" || true
  rm -f "$ready.new/tmp-install-deps.sh"
  echo "$key" >"$ready.new/.velmora-ready"
  mv "$ready.new" "$ready"
}

if [ -n "${FRESH:-}" ] || [ ! -d "$base" ] || [ -n "$(find "$base" -maxdepth 0 -mtime +7)" ]; then
  make_base
fi
key=$(sha256sum <"$source/scripts/install-deps.sh" | cut -d' ' -f1)
if [ "$(cat "$ready/.velmora-ready" 2>/dev/null)" != "$key" ]; then
  rm -rf "$ready"
  make_ready
fi

started=$(date +%s)
overlay=$cache/overlay
rm -rf "$overlay"
mkdir -p "$overlay/upper" "$overlay/work" "$overlay/root" "$overlay/upper/src"
if [ "${TREE:-clone}" = archive ]; then
  git -C "$source" archive --format=tar HEAD | tar -x -C "$overlay/upper/src"
else
  rmdir "$overlay/upper/src"
  git clone -q --no-local "$source" "$overlay/upper/src"
fi

status=0
OVERLAY=$overlay in_root "$ready" sh -c 'cd /src && exec make "$@"' make "$@" || status=$?
echo "test-release: $release: make $* exited $status after $(($(date +%s) - started)) s"
rm -rf "$overlay"
exit $status
