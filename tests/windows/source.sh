#!/bin/sh
# The source archive beside the zip holds exactly Debian's source packages
# of the qtbase and ICU the build used (each file apt lists for the
# versions installed here, with the size and checksum Debian's archive
# gives), the recipes that built them as they are in this tree, and a
# README.txt that names both .dsc files; nothing else.
# Usage: source.sh ARCHIVE SOURCE-TREE   (in the Windows root)
set -u
archive=$1 tree=$2
[ -f "$archive" ] || { echo "FAIL: no source archive $archive"; exit 1; }
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
# uris SOURCE BINARY: apt's list of the files of SOURCE at BINARY's version.
uris() { apt-get source --print-uris -q --only-source "$1=$(dpkg-query -W -f='${Version}' "$2")" | grep "^'"; }
{ uris qt6-base qt6-base-dev && uris icu libicu-dev; } >"$listed" ||
  { echo "FAIL: apt lists no source for the Qt or ICU installed"; exit 1; }
python3 - "$archive" "$tree" "$listed" <<'PY'
import hashlib, os, sys, tarfile
archive, tree, uris = sys.argv[1:]
name = os.path.basename(archive)[: -len(".tar")]
recipes = ["scripts/windows-qt.sh", "scripts/windows-icu.sh", "packaging/windows/toolchain.cmake"]
# apt's lines: 'URI' FILE SIZE ALGORITHM:DIGEST
debian = {}
for line in open(uris):
    _, file, size, digest = line.split()
    algorithm, digest = digest.split(":")
    debian[file] = (int(size), algorithm.lower().removesuffix("sum"), digest)
failures = []
with tarfile.open(archive) as tar:
    members = {m.name: m for m in tar.getmembers()}
    files = {n[len(name) + 1 :]: m for n, m in members.items() if m.isfile()}
    expected = {"README.txt"} | set(recipes) | {"debian/" + f for f in debian}
    if set(files) != expected:
        failures.append("holds %s, lacks %s" % (sorted(set(files) - expected), sorted(expected - set(files))))
    if any(not n.startswith(name + "/") and n != name for n in members):
        failures.append("has entries outside %s/" % name)
    for file, (size, algorithm, digest) in debian.items():
        member = files.get("debian/" + file)
        if member and (member.size != size or hashlib.new(algorithm, tar.extractfile(member).read()).hexdigest() != digest):
            failures.append("debian/%s is not the file Debian's archive lists" % file)
    for recipe in recipes:
        if recipe in files and tar.extractfile(files[recipe]).read() != open(os.path.join(tree, recipe), "rb").read():
            failures.append("%s is not this tree's" % recipe)
    readme = tar.extractfile(files["README.txt"]).read().decode() if "README.txt" in files else ""
    for dsc in (f for f in debian if f.endswith(".dsc")):
        if dsc not in readme:
            failures.append("README.txt does not name %s" % dsc)
for failure in failures:
    print("FAIL: %s: %s" % (os.path.basename(archive), failure))
if failures:
    sys.exit(1)
print("%s holds %s, the recipes and README.txt (%.1f MB)"
      % (os.path.basename(archive), ", ".join(sorted(debian)), os.path.getsize(archive) / 1e6))
PY
