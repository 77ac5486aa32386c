#!/usr/bin/env bash
# Writes the linker's dynamic list for the game binary: the symbols the window module takes
# from it, and the shared (weak and unique) ones the module defines too, so that both resolve
# to the binary's one copy. Everything else the binary keeps to itself, and the linker may
# drop what nothing reaches.
#
#   module-exports.sh MODULE OUT
set -euo pipefail
module=$1
out=$2
list=$(nm -D "$module" | awk '$1 == "U" { print $2 } $2 ~ /^[WVu]$/ { print $3 }' |
    sed 's/@.*//' | sort -u | awk '{ printf "    %s;\n", $0 }')
printf '{\n%s\n};\n' "$list" >"$out"
