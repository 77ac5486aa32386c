#!/usr/bin/env bash
# Renders the screenshots of docs/ under Xvfb: the home screen, a run in progress, the
# game-over screen, the pause screen, and the local services: the banner, an interstitial,
# a rewarded video and the leaderboard. Needs a release build (scripts/play.sh makes one).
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
    [ "${keep:-}" = 1 ] || rm -rf "$work/data"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/data" \
        --screenshot "docs/$name.png" "$@" >/dev/null 2>&1
    echo "docs/$name.png"
}

echo "200 back" >"$work/pause.script"
echo "120 click AdPayment.ShowRewardedAd" >"$work/rewarded.script"
echo "100 click StartGameScript.MoreClick" >"$work/leaderboard.script"

shoot home --seed 4 --frames 60
shoot run --seed 4 --autoplay --frames 800
shoot gameover --seed 4 --autoplay --die-at 6 --frames 1500
shoot pause --seed 4 --autoplay --script "$work/pause.script" --frames 290
shoot banner --seed 4 --frames 150
# The second game over shows the interstitial.
shoot interstitial --seed 4 --autoplay --die-at 0 --runs 2 --frames 540
shoot rewarded --seed 4 --script "$work/rewarded.script" --frames 260
# A run of score 9 first, so that the board the next start shows holds it.
rm -rf "$work/data"
"$game" --headless --data-dir "$work/data" --seed 4 --autoplay --die-at 9 --frames 3000 \
    >/dev/null 2>&1
keep=1 shoot leaderboard --seed 4 --script "$work/leaderboard.script" --frames 160
