#!/bin/sh
# Runs a Windows program under Wine, in the prefix and on the display the
# caller set, with the folders of the cross-built Qt's DLLs and the MinGW
# runtime (DLL_DIRS, separated by spaces) on its path, and returns its exit
# code.
# Usage: wine.sh PROGRAM.exe [ARGUMENT...]
set -eu
path=""
for dir in ${DLL_DIRS:-}; do
  path="$path${path:+;}Z:$(printf '%s' "$dir" | tr / '\\')"
done
WINEPATH=$path exec wine "$@"
