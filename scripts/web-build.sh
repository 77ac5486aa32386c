#!/usr/bin/env bash
# Builds the web target into build/web, after the libraries it links (scripts/web-deps.sh,
# which reuses them when they are already built).
set -euo pipefail
cd "$(dirname "$0")/.."
# The prefix of the libraries' current recipe.
prefix=$(bash scripts/web-deps.sh | tail -n 1)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web -DHUEROLL_WEB_DEPS="$prefix" -DGLM_INCLUDE_DIR="$prefix/system" \
    -DSTB_INCLUDE_DIR="$prefix/system" -DCMAKE_CXX_FLAGS="-isystem $prefix/system" >/dev/null
cmake --build --preset web -j "$(bash scripts/jobs.sh)"
