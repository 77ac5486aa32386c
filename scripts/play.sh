#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Extra arguments go to the
# game (see `--help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hueroll
exec ./build/release/hueroll "$@"
