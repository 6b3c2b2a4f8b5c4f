#!/usr/bin/env bash
# Writes the checksum file of a precompiled header (cmake/PrecompiledHeaders.cmake),
# which ccache hashes in place of the precompiled file itself
# (pch_external_checksum): the compiler's version, the flags, and the path
# and content of every header the precompiled file was made from. Paths
# below the build folder are written relative to it, so another checkout of
# the tree writes the same file and gets the same cache entries.
#   pch-sum.sh OUTPUT HEADER BUILD_FOLDER COMPILER FLAGS...
set -euo pipefail
output=$1 header=$2 build=$3 compiler=$4
shift 4
relative() { local path=$1; printf '%s\n' "${path//"$build"/<build>}"; }
{
  "$compiler" --version | head -n 1
  for flag in "$@"; do relative "$flag"; done
  # The headers the precompiled file reads.
  "$compiler" "$@" -x c++-header -M -MT pch "$header" \
    | sed -e 's/^pch://' -e 's/\\$//' | tr ' ' '\n' | sed '/^$/d' \
    | xargs -d '\n' sha256sum | while read -r line; do relative "$line"; done
} > "$output.tmp"
# Rewritten only when it changes: the units depend on it.
if cmp -s "$output.tmp" "$output"; then
  rm "$output.tmp"
else
  mv "$output.tmp" "$output"
fi
