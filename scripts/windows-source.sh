#!/bin/sh
# Writes the source archive of what the Windows build cross-builds, beside
# the zip: Debian's source packages of qtbase and ICU as apt fetched them
# (each .dsc and the files it lists, checked against it), the recipes that
# built them and a README.txt that says how to rebuild Qt. An uncompressed
# tar (the tarballs in it are compressed already), every entry with the
# time SOURCE_DATE_EPOCH, owner root and a fixed mode, sorted by name, so
# that the same sources give the same bytes.
# Usage: windows-source.sh ARCHIVE QT-SOURCE-DIR ICU-SOURCE-DIR VERSION   (in the Windows root)
set -eu
archive=$1 qt_src=$2 icu_src=$3 version=$4
here=$(cd "$(dirname "$0")/.." && pwd)
name=$(basename "$archive" .tar)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/$name
mkdir -p "$stage/debian" "$stage/scripts" "$stage/packaging/windows"

# dsc_of SOURCE-DIR: the .dsc that apt fetched beside the unpacked source.
dsc_of() {
  fetched=$(dirname "$1")
  set -- "$fetched"/*.dsc
  [ $# -eq 1 ] && [ -f "$1" ] || { echo "windows-source: not one .dsc in $fetched" >&2; exit 1; }
  echo "$1"
}
# package DSC: the .dsc and the files its Checksums-Sha256 lists into
# debian/, each checked against it.
package() {
  dir=$(dirname "$1")
  cp "$1" "$stage/debian/"
  sed -n '/^Checksums-Sha256:/,/^[^ ]/{/^ /p}' "$1" | while read -r sum size file; do
    cp "$dir/$file" "$stage/debian/"
    echo "$sum  $stage/debian/$file" | sha256sum -c --quiet - ||
      { echo "windows-source: $file does not match $1" >&2; exit 1; }
  done
}
qt_dsc=$(dsc_of "$qt_src")
icu_dsc=$(dsc_of "$icu_src")
package "$qt_dsc"
package "$icu_dsc"

cp "$here/scripts/windows-qt.sh" "$here/scripts/windows-icu.sh" "$stage/scripts/"
cp "$here/packaging/windows/toolchain.cmake" "$stage/packaging/windows/"
upstream() { echo "$1" | sed 's/^[0-9]*://; s/[+~-].*//'; }
qt_version=$(sed -n 's/^Version: //p' "$qt_dsc")
icu_version=$(sed -n 's/^Version: //p' "$icu_dsc")
sed -e "s|@VERSION@|$version|g" \
  -e "s|@QT_VERSION@|$qt_version|g" -e "s|@QT_UPSTREAM@|$(upstream "$qt_version")|g" \
  -e "s|@ICU_VERSION@|$icu_version|g" -e "s|@ICU_UPSTREAM@|$(upstream "$icu_version")|g" \
  -e "s|@QT_DSC@|$(basename "$qt_dsc")|g" -e "s|@ICU_DSC@|$(basename "$icu_dsc")|g" \
  "$here/packaging/windows/source-README.txt.in" >"$stage/README.txt"

chmod -R u=rwX,go=rX "$stage"
tar -C "$scratch" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --format=gnu -cf "$archive.new" "$name"
mv "$archive.new" "$archive"
