#!/usr/bin/env bash
# Installs what is missing, builds the web target and hueroll-server, and serves the game and
# the leaderboard on one port, with the leaderboard in SQLite under build/server-data:
#   bash scripts/web.sh              http://127.0.0.1:8080/
#   PORT=9000 HOST=0.0.0.0 bash scripts/web.sh   (reachable from a phone on the same network)
#   DATABASE=postgresql://user@host/name bash scripts/web.sh   (the leaderboard in PostgreSQL)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/web-build.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hueroll_server_binary
args=(--web build/web/site --host "${HOST:-127.0.0.1}" --port "${PORT:-8080}"
      --data "${DATA:-build/server-data}")
if [ -n "${DATABASE:-}" ]; then
    args+=(--database "$DATABASE")
fi
exec build/release/hueroll-server "${args[@]}"
