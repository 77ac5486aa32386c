#!/usr/bin/env bash
# Renders the screenshots of docs/ under Xvfb: the home screen (its help line, the challenges),
# a new player's first run with its turn hint, a run in progress, the game-over screen, the pause
# screen, the local services (the banner, an interstitial, a rewarded video and the leaderboard),
# the skin shop and runs wearing two of the shapes. Needs a release build (scripts/play.sh makes
# one).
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
echo "40 tap" >"$work/first.script"
echo "40 click StartGameScript.Help" >"$work/help.script"
echo "40 click StartGameScript.showChallenges" >"$work/challenges.script"

shoot home --seed 4 --frames 60
shoot help --seed 4 --script "$work/help.script" --frames 70
shoot first-run --seed 4 --script "$work/first.script" --frames 100
shoot challenges --seed 4 --script "$work/challenges.script" --frames 90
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

# The shop and the shapes need coins: headless runs bank them in a store of their own first.
shop=$work/shop
headless() { "$game" --headless --seed 4 --data-dir "$shop" "$@" >/dev/null 2>&1; }
wear() {
    local name=$1
    shift
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$shop" --seed 4 \
        --screenshot "docs/$name.png" "$@" >/dev/null 2>&1
    echo "docs/$name.png"
}
code=$(sed -n 's/^promo_code_1 *= *//p' data/hueroll.settings)
printf '20 click StartGameScript.DisplayText\n30 enter CodeField.SubmitName %s\n' "$code" \
    >"$work/buy.script"
printf '40 click SkinChanger.Capsule\n60 click SkinChanger.Cube\n' >>"$work/buy.script"
echo "20 click StartGameScript.DisplayText" >"$work/open.script"
printf '20 click StartGameScript.DisplayText\n40 click SkinChanger.Torus\n' >"$work/torus.script"

headless --autoplay --die-at 40 --frames 5000
headless --script "$work/buy.script" --frames 100
wear shop --script "$work/open.script" --frames 30
# A shop copy, so that the failed purchase's frame leaves the store for the runs as it was.
cp -r "$shop" "$work/short"
printf '20 click StartGameScript.DisplayText\n40 click SkinChanger.Bucky\n' >"$work/short.script"
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/short" --seed 4 \
    --script "$work/short.script" --frames 62 --screenshot docs/shop-short.png >/dev/null 2>&1
echo docs/shop-short.png
wear run-cube --autoplay --frames 800
headless --autoplay --die-at 100 --frames 20000
headless --script "$work/torus.script" --frames 100
wear run-torus --autoplay --frames 800
