#!/usr/bin/env bash
# Installs what is missing, builds the web target and serves it:
#   bash scripts/web.sh              http://127.0.0.1:8080/
#   PORT=9000 HOST=0.0.0.0 bash scripts/web.sh   (reachable from a phone on the same network)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/web-build.sh
exec node scripts/web-serve.mjs build/web "${HOST:-127.0.0.1}" "${PORT:-8080}"
