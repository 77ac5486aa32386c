#!/usr/bin/env bash
# Windowed frames beside their floor, round after round, for telling a change to the pixel cost
# from the load of a shared machine: each round runs the empty window (the floor) and then every
# game given, at 1080x1920 and 540x960, under Xvfb with bench/FrameProbe.cpp preloaded as
# bench/run.sh does. Prints every round's frame p50, its ratio to that round's floor and the
# process CPU a frame, then each game's median ratio by size (the lower middle one of an even
# count).
#
#   bash bench/window-rounds.sh [--rounds N] [--frames F] [--threads T] [GAME...]
#
# GAME: hueroll binaries (another tree's build, a copy of one with its hueroll-window.so beside
# it); this tree's by default. --threads sets Mesa's rasteriser threads (LP_NUM_THREADS): with
# one, the frame is the pixel work done in one place, and other processes' load moves it less.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=5
frames=900
threads=""
while [[ ${1:-} == --* ]]; do
    case $1 in
    --rounds) rounds=$2 ;;
    --frames) frames=$2 ;;
    --threads) threads=$2 ;;
    *)
        echo "window-rounds: unknown option $1" >&2
        exit 2
        ;;
    esac
    shift 2
done
cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target hueroll hueroll_frame_probe hueroll_empty_window \
    >/dev/null
[[ $# -gt 0 ]] || set -- "$PWD/build/release/hueroll"
probe=$PWD/build/release/bench/libhueroll_frame_probe.so
empty=$PWD/build/release/bench/hueroll_empty_window
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gl_env=()
[[ -z $threads ]] || gl_env=("LP_NUM_THREADS=$threads")

# probe OUT COMMAND...: one run under Xvfb with the probe, its figures in OUT.
probe() {
    local out=$1
    shift
    xvfb-run -a -s "-screen 0 1200x2000x24" env "${gl_env[@]}" HUEROLL_PROBE_OUT="$out" \
        LD_PRELOAD="$probe" "$@" >/dev/null 2>&1
}
figure() {
    sed -n "s/^$1: //p" "$2"
}

echo "# $(uname -m), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) before the run"
for round in $(seq "$rounds"); do
    for size in 1080x1920 540x960; do
        probe "$work/floor" "$empty" "$size" "$frames"
        floor_us=$(figure frame_us_p50 "$work/floor")
        line="round $round $size load $(cut -d' ' -f1 /proc/loadavg) floor $floor_us"
        for g in $(seq $#); do
            probe "$work/game" "${!g}" --autoplay --seed 1 --frames "$frames" --size "$size" \
                --data-dir "$(mktemp -d -p "$work")"
            us=$(figure frame_us_p50 "$work/game")
            ratio=$(awk -v a="$us" -v b="$floor_us" 'BEGIN { printf "%.2f", a / b }')
            echo "$size $g $ratio" >>"$work/ratios"
            line+=" | game $g $us us ($ratio) cpu $(figure process_cpu_us_per_frame "$work/game")"
        done
        echo "$line"
    done
done
for size in 1080x1920 540x960; do
    for g in $(seq $#); do
        awk -v s="$size" -v g="$g" '$1 == s && $2 == g { print $3 }' "$work/ratios" | sort -n |
            awk -v s="$size" -v g="$g" -v name="${!g}" '{ r[NR] = $1 }
                END { printf "median_over_floor %s game %s %s: %s\n", s, g, name, r[int((NR + 1) / 2)] }'
    done
done
