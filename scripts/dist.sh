#!/bin/sh
# Writes the source release of the checked-out commit:
#   OUT_DIR/velmora-VERSION.tar.gz         the commit's tracked files under
#                                          velmora-VERSION/, as git archive
#                                          writes them (with the commit's
#                                          time in .source-date-epoch)
#   OUT_DIR/velmora-VERSION.tar.gz.sha256  its checksum, as sha256sum writes it
# The archive depends on the commit alone: every entry has the commit's time,
# owner root, and the entries are sorted by name.
# Usage: dist.sh OUT_DIR
set -eu
out=$(mkdir -p "$1" && cd "$1" && pwd)
cd "$(dirname "$0")/.."
git rev-parse --git-dir >/dev/null 2>&1 || { echo "dist: a source release is made from a git checkout" >&2; exit 1; }
version=$(sed -n 's/^project(velmora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt" >&2; exit 1; }
name=velmora-$version
epoch=$(git log -1 --format=%ct)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

git archive --format=tar --prefix="$name/" HEAD | tar -x -C "$scratch"
tar -C "$scratch" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode='go-w' \
  --format=gnu -cf - "$name" | gzip -9n >"$scratch/$name.tar.gz"
mv "$scratch/$name.tar.gz" "$out/"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "dist: $out/$name.tar.gz"
cat "$out/$name.tar.gz.sha256"
