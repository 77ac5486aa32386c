#!/usr/bin/env bash
# The bytes of each file the web build ships (build/web/site, after scripts/web-build.sh): as
# built, and the brotli and gzip copies the server sends in its place, with the content hash
# left out of the names ("-": sent as built, PNG); then the download of a start, wasm + js +
# data. Into bench/web-bytes-results.txt.
#   bash bench/web-bytes.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh >/dev/null
site=build/web/site
size() {
    if [ -f "$1" ]; then stat -c %s "$1"; else echo -; fi
}
{
    echo "# $(date -u +%Y-%m-%dT%H:%MZ) $(git rev-parse --short HEAD), $(emcc --version | head -n 1)"
    printf '%-24s %10s %10s %10s\n' file bytes brotli gzip
    declare -A start=([br]=0 [gz]=0 [raw]=0)
    while read -r _ name; do
        shown=$(sed -E 's/\.[0-9a-f]{16}\././' <<<"$name")
        raw=$(size "$site/$name")
        br=$(size "$site/$name.br")
        gz=$(size "$site/$name.gz")
        printf '%-24s %10s %10s %10s\n' "$shown" "$raw" "$br" "$gz"
        case $shown in hueroll.wasm | hueroll.js | hueroll.data)
            start[raw]=$((start[raw] + raw))
            start[br]=$((start[br] + br))
            start[gz]=$((start[gz] + gz))
            ;;
        esac
    done <"$site/ship.list"
    printf '%-24s %10d %10d %10d\n' "wasm + js + data" "${start[raw]}" "${start[br]}" "${start[gz]}"
} | tee bench/web-bytes-results.txt
