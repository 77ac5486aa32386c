#!/usr/bin/env bash
# Builds the web target and records its figures in bench/web-results.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh >/dev/null
{
    echo "# $(date -u +%Y-%m-%dT%H:%MZ) $(uname -m), $(nproc) cores, $(chromium --version 2>/dev/null)"
    node bench/web_bench.mjs build/web 5
} | tee bench/web-results.txt
