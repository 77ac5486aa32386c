#!/usr/bin/env bash
# Records autoplay runs of one, three and ten minutes (seed 7: the bot steers into the bonus
# road at the score it reaches by then) and measures, on one core, how long verifying each
# takes (the median and the fastest of 15 repetitions) and how long its link text is.
#
#   bash bench/replay.sh [CORE]     (default core 2)
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-2}
cmake --preset release >/dev/null
cmake --build --preset release -j 6 --target hueroll hueroll_replay_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
files=()
for entry in 1:35 3:133 10:552; do
    minutes=${entry%%:*}
    score=${entry#*:}
    file=$work/${minutes}min.hrp
    build/release/hueroll --headless --autoplay --seed 7 --die-at "$score" --frames 40000 \
        --data-dir "$work/data-$minutes" --record "$file" >/dev/null 2>&1
    files+=("$file")
done
cd "$work"
taskset -c "$core" "$OLDPWD/build/release/bench/hueroll_replay_bench" "${files[@]##*/}" \
    --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
