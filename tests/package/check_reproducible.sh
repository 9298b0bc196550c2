#!/bin/sh
# Builds the Debian package twice from one source tree, in two build trees
# at different paths, the second a day later by the clock (faketime), and
# checks that the two packages are the same bytes.
# In a git checkout it then checks the trees made from the commit without
# git: the source release, made twice the same way, must hold exactly the
# commit's tracked files; the tree git archive makes (a forge's source
# download) and the unpacked source release must give the checkout's
# package, byte for byte; and a tree stripped of every commit time must
# still give a package, dated by its changelog.
# The trees made from the commit share the compiler cache: paths below the
# scratch folder are written relative, and each of those trees has the same
# layout there, so that only the first of them compiles.
# Usage: check_reproducible.sh SOURCE_DIR
set -eu
source=$(cd "$1" && pwd -P)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export CCACHE_BASEDIR="$scratch"

# package_in SOURCE TREE COMMAND...: configures, builds and packs SOURCE in
# TREE, each step run through COMMAND (env, or faketime with its offset);
# prints the package.
package_in() {
  from=$1
  tree="$scratch/$2"
  shift 2
  log="$scratch/$(echo "$tree" | tr / _).log"
  {
    "$@" cmake -S "$from" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_TESTS=OFF \
      -DVELMORA_BUILD_BENCH=OFF &&
      "$@" cmake --build "$tree" --target velmora package_documents &&
      (cd "$tree" && "$@" cpack -G DEB -B "$tree/package")
  } >"$log" 2>&1 || { cat "$log"; fail "building in $tree"; }
  ls "$tree"/package/velmora_*_amd64.deb
}

# same PACKAGE OTHER WHAT: fails unless the two packages are the same bytes.
same() {
  cmp -s "$1" "$2" || { sha256sum "$1" "$2"; fail "$3"; }
}

started=$(date +%s)
first=$(package_in "$source" first-tree env)
second=$(package_in "$source" second/tree faketime -f +1d)
sha256sum "$first"
same "$first" "$second" "two builds of the same source give different packages"
echo "the package is reproducible ($(($(date +%s) - started)) s for both builds)"

if ! git -C "$source" rev-parse --show-toplevel 2>/dev/null | grep -qx "$source"; then
  echo "PASS: the package is reproducible (a tree without git: its source release is checked where it is made)"
  exit 0
fi

started=$(date +%s)
sh "$source/scripts/dist.sh" "$scratch/dist-one" >/dev/null
faketime -f +1d sh "$source/scripts/dist.sh" "$scratch/dist-two" >/dev/null
tarball=$(ls "$scratch"/dist-one/velmora-*.tar.gz)
cmp "$tarball" "$scratch/dist-two/$(basename "$tarball")" || fail "two source releases of one commit differ"
(cd "$scratch/dist-one" && sha256sum -c --quiet "$(basename "$tarball").sha256") || fail "the checksum does not match"
name=$(basename "$tarball" .tar.gz)
tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | sort >"$scratch/released"
git -C "$source" ls-files | sort >"$scratch/tracked"
diff -u "$scratch/tracked" "$scratch/released" || fail "the source release differs from the commit's tracked files"

mkdir -p "$scratch/archive" "$scratch/release" "$scratch/stripped"
git -C "$source" archive --format=tar --prefix="$name/" HEAD | tar -x -C "$scratch/archive"
tar -xzf "$tarball" -C "$scratch/release"
cp -a "$scratch/archive/$name" "$scratch/stripped/"
rm "$scratch/stripped/$name/.source-date-epoch"
archived=$(package_in "$scratch/archive/$name" archive/build env)
released=$(package_in "$scratch/release/$name" release/build env)
stripped=$(package_in "$scratch/stripped/$name" stripped/build env)
sha256sum "$archived" "$released"
same "$archived" "$released" "the package from git archive's tree differs from the source release's"
if [ -n "$(git -C "$source" status --porcelain --untracked-files=no)" ]; then
  echo "NOTE: the checkout has uncommitted changes: its package is not compared with the commit's"
else
  same "$archived" "$first" "the package from git archive's tree differs from the checkout's"
fi

changelog_date=$(sed -n 's/^ -- .*>  //p' "$source/packaging/changelog" | head -1)
expected=$(date -u -d "$changelog_date" '+%Y-%m-%d %H:%M:%S')
dated=$(dpkg-deb --fsys-tarfile "$stripped" | TZ=UTC tar -tv --full-time | awk 'NR == 1 { print $4, $5 }')
[ "$dated" = "$expected" ] || fail "the stripped tree's package is dated $dated, not its changelog's $expected"
echo "the trees made from the commit: $(($(date +%s) - started)) s"
echo "PASS: package and source release are reproducible; $(basename "$tarball") holds the commit's files," \
  "and git archive's tree and the source release give the checkout's package"
