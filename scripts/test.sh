#!/usr/bin/env bash
# Installs what is missing, runs the checks of seconds (folder rules, format), builds the
# release and the sanitizer (asan + ubsan) builds, runs every test of both, the real-window
# tests under Xvfb included, then runs each fuzz target for a bounded time (FUZZ_SECONDS,
# default 60), builds the web target and drives it in headless Chromium and in Firefox, and runs
# clang-tidy.
# Builds and tests take at most 4 jobs (scripts/jobs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== layout and format"
bash scripts/lint.sh quick

jobs=$(bash scripts/jobs.sh)
# Leaks inside system libraries (D-Bus, Mesa) are not the game's.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

for preset in release asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset tests"
    # The window tests need a display: Xvfb gives them one (software GL).
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
        ctest --test-dir "build/$preset" --output-on-failure -j "$jobs"
done

bash scripts/disk-probe.sh build/release/hueroll

echo "== fuzz"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-60}"

# The web target: Debian's emscripten with libraries from Debian's sources (built once into a
# cache outside the tree), driven in headless Chromium and in Firefox under Xvfb.
echo "== web build"
bash scripts/web-build.sh
echo "== web tests"
node tests/web/web_test.mjs build/web
echo "== web tests in Firefox"
# puppeteer-core (from npm, kept outside the tree) drives Debian's Firefox ESR over WebDriver BiDi.
export PUPPETEER_DIR=$HOME/.cache/hueroll-puppeteer
# The registry is outside: a failed install is tried again, three times at most.
for try in 1 2 3; do
    [ -d "$PUPPETEER_DIR/node_modules/puppeteer-core" ] && break
    npm install --prefix "$PUPPETEER_DIR" --no-audit --no-fund puppeteer-core@24.43.1 >/dev/null ||
        sleep $((try * 5))
done
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" node tests/web/firefox_test.mjs build/web

echo "== clang-tidy"
bash scripts/lint.sh tidy
