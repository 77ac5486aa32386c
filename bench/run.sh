#!/usr/bin/env bash
# Runs the benchmarks and records the figures in bench/results.txt.
#
#   bash bench/run.sh              this tree only
#   bash bench/run.sh --before REF this tree and REF (built in a temporary worktree), side by
#                                  side in one run on one machine
#   --headless (first or after REF) only the headless start-up and memory figures, printed and
#                                  not recorded
#   --sizes (first or after REF)   only the stripped sizes of the binary and its module, printed
#                                  and not recorded
#   --window (first or after REF)  only the windowed frames at both sizes, their floors and the
#                                  minute's memory, printed and not recorded
#
# Every windowed figure is taken from outside by bench/FrameProbe.cpp, preloaded into the game,
# so both builds are measured the same way: a frame runs from its first event poll to the end
# of its swap (the time inside the swap is reported too); draw calls are counted between
# swaps; the first frame is timed from process start to the end of its swap; the process's and
# the main thread's CPU time a rolling frame are read at the swaps. Windowed runs are under Xvfb
# with Mesa's software GL; an empty window that only clears and swaps is their floor.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
before_ref=""
if [[ ${1:-} == --before ]]; then
    before_ref=${2:?--before needs a git ref}
    shift 2
fi
headless_only=false
sizes_only=false
window_only=false
[[ ${1:-} == --headless ]] && headless_only=true
[[ ${1:-} == --sizes ]] && sizes_only=true
[[ ${1:-} == --window ]] && window_only=true

cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target hueroll hueroll_bench hueroll_frame_probe \
    hueroll_empty_window >/dev/null
probe=$root/build/release/bench/libhueroll_frame_probe.so
work=$(mktemp -d)
cleanup() {
    if [[ -n $before_ref ]]; then
        git -C "$root" worktree remove --force "$work/before" >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

builds=(after)
declare -A bin=([after]=$root/build/release/hueroll)
if [[ -n $before_ref ]]; then
    git worktree add --detach "$work/before" "$before_ref" >/dev/null 2>&1
    (cd "$work/before" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j 6 --target hueroll >/dev/null)
    builds=(before after)
    bin[before]=$work/before/build/release/hueroll
fi

# window NAME SIZE FRAMES: one autoplay run under Xvfb with the probe; its lines in $work/NAME.
window() {
    local name=$1 size=$2 frames=$3 b
    for b in "${builds[@]}"; do
        xvfb-run -a -s "-screen 0 1200x2000x24" \
            env HUEROLL_PROBE_OUT="$work/$name.$b" LD_PRELOAD="$probe" "${bin[$b]}" \
            --autoplay --seed 1 --frames "$frames" --size "$size" \
            --data-dir "$(mktemp -d -p "$work")" >/dev/null 2>&1
    done
}

# floor NAME SIZE FRAMES: the empty window (clears and swaps only) under the same probe, the
# floor of the windowed frame figures; one column, as it is no build's.
floor() {
    local name=$1 size=$2 frames=$3
    xvfb-run -a -s "-screen 0 1200x2000x24" env HUEROLL_PROBE_OUT="$work/$name" \
        LD_PRELOAD="$probe" "$root/build/release/bench/hueroll_empty_window" "$size" "$frames" \
        >/dev/null 2>&1
}

# first_frame: the median of nine starts to the first frame shown.
first_frame() {
    local b i
    for b in "${builds[@]}"; do
        for i in 1 2 3 4 5 6 7 8 9; do
            xvfb-run -a -s "-screen 0 1200x2000x24" env HUEROLL_PROBE_OUT="$work/ff" \
                LD_PRELOAD="$probe" "${bin[$b]}" --frames 1 \
                --data-dir "$(mktemp -d -p "$work")" >/dev/null 2>&1
            sed -n 's/^first_frame_ms: //p' "$work/ff"
        done | sort -n | sed -n 5p | sed 's/^/first_frame_ms: /' >"$work/start.$b"
    done
}

# headless_once: the median wall time of eleven headless one-frame runs, start to exit, with
# the store the first run made, and of eleven that each make a new store.
headless_once() {
    local b i t0 t1 data kept dir
    for b in "${builds[@]}"; do
        kept=$(mktemp -d -p "$work")
        "${bin[$b]}" --headless --frames 1 --data-dir "$kept" >/dev/null 2>&1
        for data in kept new; do
            for i in $(seq 11); do
                [[ $data == kept ]] && dir=$kept || dir=$(mktemp -d -p "$work")
                t0=$(date +%s%N)
                "${bin[$b]}" --headless --frames 1 --data-dir "$dir" >/dev/null 2>&1
                t1=$(date +%s%N)
                echo $(((t1 - t0) / 1000))
            done | sort -n | sed -n 6p |
                awk -v k="$data" '{ printf "headless_frames_1_%s_store_ms: %.1f\n", k, $1 / 1000 }'
        done >"$work/once.$b"
    done
}

# headless_memory FRAMES: peak resident memory of a headless autoplay run, from the kernel's
# count at exit (the probe is not preloaded here: it would map SDL into a run that needs none).
headless_memory() {
    local frames=$1 b
    for b in "${builds[@]}"; do
        /usr/bin/time -f "%M" -o "$work/hm" "${bin[$b]}" --headless --autoplay --runs 1000000 \
            --seed 1 --frames "$frames" --data-dir "$(mktemp -d -p "$work")" >/dev/null 2>&1
        awk -v f="$frames" '{ printf "headless_%s_frames_peak_rss_mb: %.1f\n", f, $1 / 1024 }' \
            "$work/hm" >"$work/hm$frames.$b"
    done
}

# sizes: the stripped game binary and its window module, in bytes.
sizes() {
    local b module
    for b in "${builds[@]}"; do
        module=$(dirname "${bin[$b]}")/hueroll-window.so
        strip -o "$work/stripped" "${bin[$b]}"
        strip -o "$work/stripped.so" "$module"
        {
            echo "stripped_binary_bytes: $(stat -c %s "$work/stripped")"
            echo "stripped_module_bytes: $(stat -c %s "$work/stripped.so")"
            echo "stripped_total_bytes: $(($(stat -c %s "$work/stripped") + $(stat -c %s "$work/stripped.so")))"
        } >"$work/size.$b"
    done
}
size_lines() {
    echo "# stripped sizes: the game binary, its window module, both"
    side "stripped_binary_bytes stripped_module_bytes stripped_total_bytes" size
}

# side KEYS FILE...: one line a key, a column a build.
side() {
    local keys=$1 name=$2 key b
    for key in $keys; do
        printf '%-32s' "$key"
        for b in "${builds[@]}"; do
            printf '%12s' "$(sed -n "s/^$key: //p" "$work/$name.$b")"
        done
        echo
    done
}

# The headless runs, and their lines.
headless_runs() {
    headless_once
    headless_memory 10000
    headless_memory 100000
    headless_memory 300000
}
headless_lines() {
    echo "# headless --frames 1, process start to exit, median of 11 (a kept store / a new one)"
    side "headless_frames_1_kept_store_ms headless_frames_1_new_store_ms" once
    echo "# headless autoplay peak memory by run length"
    side "headless_10000_frames_peak_rss_mb" hm10000
    side "headless_100000_frames_peak_rss_mb" hm100000
    side "headless_300000_frames_peak_rss_mb" hm300000
}
if $sizes_only; then
    sizes
    size_lines
    exit 0
fi
if $headless_only; then
    headless_runs
    headless_lines
    exit 0
fi

# over_floor NAME FLOOR: each build's frame p50 over the floor's, the pixel cost's target.
over_floor() {
    local name=$1 floor_us b
    floor_us=$(sed -n 's/^frame_us_p50: //p' "$work/$2")
    printf '%-32s' "frame_p50_over_floor"
    for b in "${builds[@]}"; do
        printf '%12s' "$(sed -n 's/^frame_us_p50: //p' "$work/$name.$b" |
            awk -v f="$floor_us" '{ printf "%.2f", $1 / f }')"
    done
    echo
}
window_runs() {
    window w1080 1080x1920 1800
    window w540 540x960 1800
    window m1080 1080x1920 3600
    floor f1080 1080x1920 1800
    floor f540 540x960 1800
}
window_lines() {
    echo "# window 1080x1920 under Xvfb, autoplay, 1800 frames (whole frame, swap included)"
    side "frame_us_p50 frame_us_p99 frames_over_16.7ms_pct draw_calls_p50 draw_calls_max
        process_cpu_us_per_frame main_thread_cpu_us_per_frame" w1080
    over_floor w1080 f1080
    echo "# window 540x960 under Xvfb, autoplay, 1800 frames"
    side "frame_us_p50 frame_us_p99 swap_us_p50 swap_us_p99 frames_over_16.7ms_pct draw_calls_p50
        process_cpu_us_per_frame main_thread_cpu_us_per_frame" w540
    over_floor w540 f540
    echo "# the floor: an empty window that only clears and swaps, 1800 frames (1080x1920 / 540x960)"
    for key in frame_us_p50 frame_us_p99 process_cpu_us_per_frame peak_rss_mb; do
        printf '%-32s%12s%12s\n' "floor_$key" "$(sed -n "s/^$key: //p" "$work/f1080")" \
            "$(sed -n "s/^$key: //p" "$work/f540")"
    done
    echo "# window 1080x1920, a minute of autoplay (3600 frames)"
    side "peak_rss_mb" m1080
}
if $window_only; then
    window_runs
    window_lines
    exit 0
fi

window_runs
first_frame
headless_runs
sizes

out=bench/results.txt
{
    echo "# $(date -u +%Y-%m-%dT%H:%MZ) $(uname -m), $(nproc) cores, load average" \
        "$(cut -d' ' -f1-3 /proc/loadavg) before the run"
    printf '%-32s' "#"
    for b in "${builds[@]}"; do
        printf '%12s' "$b"
    done
    echo
    window_lines
    echo "# start-up: process start to the first frame shown (window 540x960), median of 9"
    side "first_frame_ms" start
    headless_lines
    size_lines
    echo "# this tree: frame benchmark and a 36000-frame headless autoplay run"
    ./build/release/bench/hueroll_bench --benchmark_min_time=1 2>/dev/null | sed -n '/^BM_/p'
    ./build/release/hueroll --headless --autoplay --seed 1 --frames 36000 --stats \
        --data-dir "$(mktemp -d -p "$work")" 2>/dev/null | grep -E '^(frame_|objects|corners|state)'
} | tee "$out"
