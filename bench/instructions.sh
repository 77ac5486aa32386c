#!/usr/bin/env bash
# Instructions a headless frame costs, counted by callgrind over the frame benchmark: a figure
# that the load of a shared machine does not move, where the benchmark's times do.
#
#   bash bench/instructions.sh              this tree
#   bash bench/instructions.sh BENCH...     the given hueroll_bench binaries (another tree's)
#
# Prints the inclusive instructions of EngineCore::RunFrame per frame (the benchmark's warm-up
# and measured frames together) and the share of SceneObject::ActiveInHierarchy where each is
# still a call of its own, and those of HeadlessDriver::Step (the frame with the driver's part),
# the figure to compare where the link-time optimiser has folded RunFrame into it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -eq 0 ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 6 --target hueroll_bench >/dev/null
    set -- build/release/bench/hueroll_bench
fi
# 3 minutes of warm-up (FrameBench.cpp) and the 20000 measured frames.
frames=$((60 * 60 * 3 + 20000))
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for bench in "$@"; do
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
        --benchmark_filter=BM_RollingFrame >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk -v f="$frames" -v b="$bench" '
        /EngineCore::RunFrame\(/ { gsub(",", "", $1); frame = $1 / f }
        /HeadlessDriver::Step\(/ { gsub(",", "", $1); step = $1 / f }
        /SceneObject::ActiveInHierarchy\(\)/ { match($0, /[0-9.]+%/); share = substr($0, RSTART, RLENGTH) }
        END { printf "%s: run_frame_instructions_per_frame %s active_in_hierarchy %s" \
                     " driver_step_instructions_per_frame %.0f\n",
              b, frame == "" ? "inlined" : sprintf("%.0f", frame),
              share == "" ? "inlined" : share, step }'
done
