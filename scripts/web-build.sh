#!/usr/bin/env bash
# Builds the web target into build/web, after the libraries it links (scripts/web-deps.sh,
# which reuses them when they are already built).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=${HUEROLL_WEB_DEPS:-$HOME/.cache/hueroll-web}/prefix
cmake --preset web -DHUEROLL_WEB_DEPS="$prefix" -DGLM_INCLUDE_DIR="$prefix/system" \
    -DSTB_INCLUDE_DIR="$prefix/system" -DCMAKE_CXX_FLAGS="-isystem $prefix/system" >/dev/null
cmake --build --preset web -j "$(bash scripts/jobs.sh)"
