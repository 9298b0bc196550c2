# Shared by test-release.sh and windows.sh (sourced, not run): minimal Debian
# roots made with debootstrap and kept per release under ROOTS
# (/var/cache/velmora-roots unless set), and commands run inside them.
# Expects: release (bookworm, trixie, testing, ...); sets cache and base.
[ "$(id -u)" -eq 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 1; }
roots=${ROOTS:-/var/cache/velmora-roots}
mirror=${MIRROR:-http://deb.debian.org/debian}
cache=$roots/$release
base=$cache/base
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
  rm -rf "$base.new" "$cache/ready" "$cache/windows"
  # A release this debootstrap does not know yet is made as sid is.
  script=/usr/share/debootstrap/scripts/$release
  [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
  echo "$0: making a minimal $release root"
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

# The minimal root, made anew once it is a week old (FRESH=1: now).
ensure_base() {
  if [ -n "${FRESH:-}" ] || [ ! -d "$base" ] || [ -n "$(find "$base" -maxdepth 0 -mtime +7)" ]; then
    make_base
  fi
}

# in_root ROOT COMMAND...: runs COMMAND in ROOT as a new user's shell would,
# with the root's mounts in a mount namespace of this call alone, so that
# they end with it and removing the root never reaches the host's /dev.
# With an overlay directory as OVERLAY, ROOT is seen through it. BINDS holds
# host directories (each "HOST:PATH IN ROOT", separated by spaces) bound in.
in_root() {
  root=$1
  shift
  unshare --mount --propagation private --fork sh -eu -c '
    root=$1 cache=$2 overlay=$3 binds=$4
    shift 4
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
    for bind in $binds; do
      mkdir -p "$root${bind#*:}"
      mount --bind "${bind%%:*}" "$root${bind#*:}"
    done
    # The network as this machine reaches it: its name servers, and the
    # certificate authorities it trusts beyond Debian'"'"'s (a proxy'"'"'s own).
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/" 2>/dev/null || true
    exec chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root TERM=dumb LANG=C.UTF-8 ${CI:+CI=$CI} ${NODE_EXTRA_CA_CERTS:+NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS} \
      ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} \
      sh -c "update-ca-certificates >/dev/null && \"\$@\"" sh "$@"
  ' sh "$root" "$cache" "${OVERLAY:-}" "${BINDS:-}" "$@"
}

# make_root NAME PURPOSE: base with the packages of `install-deps.sh
# PURPOSE` installed by that script, as $cache/NAME, made anew with base or
# when the script changes. EXTRA_SOURCES, when set, is added to the root's
# package sources first.
make_root() {
  name=$1 purpose=$2
  target=$cache/$name
  key=$(sha256sum <"$source/scripts/install-deps.sh" | cut -d' ' -f1)
  [ "$(cat "$target/.velmora-ready" 2>/dev/null)" = "$key" ] && return 0
  rm -rf "$target" "$target.new"
  echo "$0: installing the $purpose set in the $release root"
  cp -a "$base" "$target.new"
  [ -z "${EXTRA_SOURCES:-}" ] || printf '%s\n' "$EXTRA_SOURCES" >"$target.new/etc/apt/sources.list.d/extra.sources"
  cp "$source/scripts/install-deps.sh" "$target.new/tmp-install-deps.sh"
  in_root "$target.new" sh /tmp-install-deps.sh "$purpose" >"$cache/install-$name.log" 2>&1 ||
    { tail -30 "$cache/install-$name.log"; exit 1; }
  grep -E "newly installed|^Need to get" "$cache/install-$name.log" || true
  rm -f "$target.new/tmp-install-deps.sh"
  echo "$key" >"$target.new/.velmora-ready"
  mv "$target.new" "$target"
}
