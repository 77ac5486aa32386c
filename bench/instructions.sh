#!/usr/bin/env bash
# Instructions a headless frame costs, counted by callgrind over the frame benchmark: a figure
# that the load of a shared machine does not move, where the benchmark's times do.
#
#   bash bench/instructions.sh              this tree
#   bash bench/instructions.sh BENCH...     the given hueroll_bench binaries (another tree's)
#   bash bench/instructions.sh --frames [BENCH...]
#                                           each measured frame on its own: the percentiles of
#                                           its instructions, and where the top 1 % spend them
#
# Prints the inclusive instructions of EngineCore::RunFrame per frame (the benchmark's warm-up
# and measured frames together) and the share of SceneObject::ActiveInHierarchy where each is
# still a call of its own, and those of HeadlessDriver::Step (the frame with the driver's part),
# the figure to compare where the link-time optimiser has folded RunFrame into it.
set -euo pipefail
cd "$(dirname "$0")/.."
per_frame=0
if [[ ${1:-} == --frames ]]; then
    per_frame=1
    shift
fi
if [[ $# -eq 0 ]]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 6 --target hueroll_bench >/dev/null
    set -- build/release/bench/hueroll_bench
fi
# 3 minutes of warm-up (FrameBench.cpp) and the 20000 measured frames.
measured=20000
frames=$((60 * 60 * 3 + measured))
out=$(mktemp)
dumps=$(mktemp -d)
trap 'rm -rf "$out" "$dumps"' EXIT

# A profile dumped after every frame (cg.N); the one at the exit is cg itself.
frame_profiles() {
    rm -f "$dumps"/*
    valgrind --tool=callgrind --dump-instr=no --dump-after='HeadlessDriver::Step(FrameSession&)' \
        --callgrind-out-file="$dumps/cg" "$1" --benchmark_filter=BM_RollingFrame >/dev/null 2>&1
    find "$dumps" -name 'cg.*' -printf '%f\n' | sort -t. -k2 -n | tail -n "$measured" |
        sed "s|^|$dumps/|"
}

for bench in "$@"; do
    if [[ $per_frame -eq 1 ]]; then
        frame_profiles "$bench" | python3 bench/frame_profiles.py "$bench"
        continue
    fi
    valgrind --tool=callgrind --callgrind-out-file="$out" "$bench" \
        --benchmark_filter=BM_RollingFrame >/dev/null 2>&1
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | awk -v f="$frames" -v b="$bench" '
        # The functions themselves, not the lambdas and cold parts named after them.
        /:EngineCore::RunFrame\(/ && !/\[clone/ { gsub(",", "", $1); frame = $1 / f }
        /:HeadlessDriver::Step\(FrameSession&\)/ && !/\[clone/ { gsub(",", "", $1); step = $1 / f }
        /SceneObject::ActiveInHierarchy\(\)/ { match($0, /[0-9.]+%/); share = substr($0, RSTART, RLENGTH) }
        END { printf "%s: run_frame_instructions_per_frame %s active_in_hierarchy %s" \
                     " driver_step_instructions_per_frame %.0f\n",
              b, frame == "" ? "inlined" : sprintf("%.0f", frame),
              share == "" ? "inlined" : share, step }'
done
