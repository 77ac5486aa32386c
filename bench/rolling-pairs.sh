#!/usr/bin/env bash
# Times two hueroll_bench binaries on the same load: their BM_RollingFrame runs interleaved
# (A, B, A, B, ...), then for each the medians over the runs of p50, p99 and the mean frame,
# and the load average before and after.
#
#   bash bench/rolling-pairs.sh BENCH_A BENCH_B [RUNS]    (default 20 runs each)
#   PIN="taskset -c 2" bash bench/rolling-pairs.sh ...     each run on one core
set -euo pipefail
if [[ $# -lt 2 ]]; then
    echo "usage: $0 BENCH_A BENCH_B [RUNS]" >&2
    exit 2
fi
a=$1
b=$2
runs=${3:-20}
read -r load_before _ </proc/loadavg
for _ in $(seq "$runs"); do
    for bin in "$a" "$b"; do
        # ${PIN} is split on purpose: a command and its arguments.
        # shellcheck disable=SC2086
        ${PIN:-} "$bin" --benchmark_filter=BM_RollingFrame 2>/dev/null |
            awk -v name="$bin" '/^BM_RollingFrame/ {
                for (i = 1; i <= NF; i++)
                    if ($i ~ /^frame_us_p(50|99)=/) { split($i, kv, "="); printf "%s ", kv[2] }
                print $2, name
            }'
    done
done | python3 -c '
import collections, statistics, sys
runs = collections.defaultdict(lambda: ([], [], []))
for line in sys.stdin:
    p50, p99, mean, name = line.split()
    for values, value in zip(runs[name], (p50, p99, mean)):
        values.append(float(value))
for name, (p50, p99, mean) in runs.items():
    print(f"{name}: runs {len(p99)}, median p50 {statistics.median(p50):.3f} "
          f"p99 {statistics.median(p99):.3f} mean {statistics.median(mean):.3f} us; "
          f"p99 min {min(p99):.3f} max {max(p99):.3f}")
'
read -r load_after _ </proc/loadavg
echo "load average (1 min): before ${load_before}, after ${load_after}${PIN:+, pinned: $PIN}"
