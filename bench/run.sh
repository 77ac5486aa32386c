#!/usr/bin/env bash
# Runs the benchmarks and records the figures in bench/results.txt: the headless frame cost,
# allocations per rolling frame, and the frame CPU time of a windowed autoplay run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release --target hueroll hueroll_bench >/dev/null
out=bench/results.txt
{
    echo "# $(date -u +%Y-%m-%dT%H:%MZ) $(uname -m), $(nproc) cores"
    ./build/release/bench/hueroll_bench --benchmark_min_time=1 2>/dev/null | sed -n '/^BM_/p'
    echo "# headless autoplay, 36000 frames"
    ./build/release/hueroll --headless --autoplay --seed 1 --frames 36000 --stats \
        --data-dir "$(mktemp -d)" | grep -E '^(frame_us|objects|corners|state)'
    echo "# window 540x960 under Xvfb (software GL), autoplay, 1200 frames"
    xvfb-run -a -s "-screen 0 1280x1024x24" ./build/release/hueroll --autoplay --seed 1 \
        --frames 1200 --stats --data-dir "$(mktemp -d)" 2>/dev/null | grep -E '^frame_us'
} | tee "$out"
