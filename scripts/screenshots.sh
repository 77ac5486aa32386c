#!/usr/bin/env bash
# Renders the screenshots of docs/ under Xvfb: the home screen, a run in progress, the
# game-over screen and the pause screen. Needs a release build (scripts/play.sh makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target hueroll >/dev/null

game=./build/release/hueroll
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {
    local name=$1
    shift
    rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/data" \
        --screenshot "docs/$name.png" "$@" >/dev/null 2>&1
    echo "docs/$name.png"
}

echo "200 back" >"$work/pause.script"

shoot home --seed 4 --frames 60
shoot run --seed 4 --autoplay --frames 800
shoot gameover --seed 4 --autoplay --die-at 6 --frames 1500
shoot pause --seed 4 --autoplay --script "$work/pause.script" --frames 290
