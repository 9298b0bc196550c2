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
source=$(cd "$(dirname "$0")/.." && pwd)
. "$source/scripts/roots.sh"
ready=$cache/ready
ensure_base
make_root ready test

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
