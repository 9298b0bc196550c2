#!/bin/sh
# The licence folder of a package (the zip's, or the one the installer
# installed): exactly the files of the table below, each holding the lines
# that say it is the text it is named for; the index names every file, and
# Qt's notice names the LGPL and the source archive beside the zip.
# Usage: licences.sh FOLDER PACKAGE-NAME   (velmora-VERSION-windows-x64)
set -u
folder=$1 name=$2
status=0
fail() { echo "FAIL: $folder: $*"; status=1; }
[ -d "$folder" ] || { echo "FAIL: no licence folder $folder"; exit 1; }

# FILE|a line it holds, as many rows for a file as it has lines to hold.
table="
README.txt|Velmora's own code is under the MIT licence. The rest of its folder comes
Velmora-MIT.txt|Copyright (c) 2026 Velmora developers
Velmora-MIT.txt|Permission is hereby granted, free of charge, to any person obtaining a
Qt-NOTICE.txt|Velmora uses the Qt libraries under the GNU Lesser General Public License,
Qt-NOTICE.txt|    $name-source.tar
Qt-LGPL-3.0.txt|                   GNU LESSER GENERAL PUBLIC LICENSE
Qt-LGPL-3.0.txt|                       Version 3, 29 June 2007
Qt-GPL-3.0.txt|                    GNU GENERAL PUBLIC LICENSE
Qt-GPL-3.0.txt|                       Version 3, 29 June 2007
Qt-copyright.txt|Upstream-Name: qtbase-everywhere-src
Qt-D3D12MemoryAllocator-LICENSE.txt|Copyright (c) 2019-2022 Advanced Micro Devices, Inc. All rights reserved.
ICU-LICENSE.txt|UNICODE LICENSE V3
GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt|GCC RUNTIME LIBRARY EXCEPTION
GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt|Version 3.1, 31 March 2009
GCC-RUNTIME-LIBRARY-EXCEPTION-3.1.txt|2. No Weakening of GCC Copyleft.
GCC-GPL-3.0.txt|                    GNU GENERAL PUBLIC LICENSE
GCC-GPL-3.0.txt|                       Version 3, 29 June 2007
GCC-copyright.txt|GNU General Public License (v3 or later) with version 3.1 of the GCC
MinGW-w64-copyright.txt|Upstream-Name: mingw-w64
winpthreads-copyright.txt|Files: mingw-w64-libraries/winpthreads/*
winpthreads-copyright.txt|License: expat
winpthreads-copyright.txt| Permission is hereby granted, free of charge, to any person obtaining
DejaVu-copyright.txt| Bitstream Vera is a trademark of Bitstream, Inc.
"
expected=$(printf '%s\n' "$table" | sed -n 's/|.*//p' | sort -u)
found=$(cd "$folder" && find . -type f | sed 's|^\./||' | sort)
if [ "$found" != "$expected" ]; then
  list=$(mktemp)
  printf '%s\n' "$expected" >"$list"
  fail "holds other files than the table's (<: missing, >: not expected):
$(printf '%s\n' "$found" | diff "$list" - | grep '^[<>]')"
  rm -f "$list"
fi
printf '%s\n' "$table" | while IFS='|' read -r file line; do
  [ -n "$file" ] || continue
  grep -qxF -- "$line" "$folder/$file" 2>/dev/null || echo "FAIL: $folder/$file lacks the line \"$line\""
done | grep . && status=1
for file in $(echo "$found" | grep -vx README.txt); do
  grep -qF "$file" "$folder/README.txt" || fail "README.txt does not name $file"
done
[ "$status" -eq 0 ] && echo "the licence folder $folder holds its $(echo "$found" | wc -l) files"
exit "$status"
