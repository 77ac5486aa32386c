#!/usr/bin/env bash
# Writes the window module's version script from its objects: it exports its entry point and
# the shared data it defines (weak and unique objects: vtables, type names, inline and template
# statics), which must resolve to the game binary's one copy. Everything else stays inside the
# module, called directly rather than through its PLT; an inline function has a copy on either
# side, as its statics are the shared data.
#
#   module-version.sh OUT OBJECT...
set -euo pipefail
out=$1
shift
list=$(nm --defined-only -g "$@" | awk 'NF == 3 && $2 ~ /^[Vu]$/ { print $3 }' |
    sort -u | awk '{ printf "        %s;\n", $0 }')
printf '{\n    global:\n        HuerollWindowFrontend;\n%s\n    local:\n        *;\n};\n' "$list" >"$out"
