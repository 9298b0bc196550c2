#!/bin/sh
# Builds the Debian package twice from one source tree, in two build trees
# at different paths, the second a day later by the clock (faketime), and
# checks that the two packages are the same bytes; then makes the source
# release twice the same way and checks it too, and that it holds exactly
# the commit's tracked files.
# Both trees share the compiler cache: paths below the scratch folder are
# written relative, so that the second tree reuses the first one's objects.
# Usage: check_reproducible.sh SOURCE_DIR
set -eu
source=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export CCACHE_BASEDIR="$scratch"

if ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  echo "SKIP: not a git checkout (a source release is checked where it is made)"
  exit 77
fi

# package_in TREE COMMAND...: configures, builds and packs in TREE, each step
# run through COMMAND (env, or faketime with its offset); prints the package.
package_in() {
  tree="$scratch/$1"
  shift
  {
    "$@" cmake -S "$source" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
      -DVELMORA_BUILD_BENCH=OFF &&
      "$@" cmake --build "$tree" --target velmora package_documents &&
      (cd "$tree" && "$@" cpack -G DEB -B "$tree/package")
  } >"$scratch/$(basename "$tree").log" 2>&1 || { cat "$scratch/$(basename "$tree").log"; fail "building in $tree"; }
  ls "$tree"/package/velmora_*_amd64.deb
}

started=$(date +%s)
first=$(package_in first-tree env)
second=$(package_in second/tree faketime -f +1d)
sha256sum "$first" "$second"
cmp "$first" "$second" || fail "two builds of the same source give different packages"
echo "the package is reproducible ($(($(date +%s) - started)) s for both builds)"

sh "$source/scripts/dist.sh" "$scratch/dist-one" >/dev/null
faketime -f +1d sh "$source/scripts/dist.sh" "$scratch/dist-two" >/dev/null
tarball=$(ls "$scratch"/dist-one/velmora-*.tar.gz)
cmp "$tarball" "$scratch/dist-two/$(basename "$tarball")" || fail "two source releases of one commit differ"
(cd "$scratch/dist-one" && sha256sum -c --quiet "$(basename "$tarball").sha256") || fail "the checksum does not match"
name=$(basename "$tarball" .tar.gz)
tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | sort >"$scratch/released"
{ git -C "$source" ls-files; echo .source-date-epoch; } | sort >"$scratch/tracked"
diff -u "$scratch/tracked" "$scratch/released" || fail "the source release differs from the commit's tracked files"
echo "PASS: package and source release are reproducible; $(basename "$tarball") holds the commit's files"
