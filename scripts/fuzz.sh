#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang and runs each on its corpus for
# SECONDS (default 60), all side by side. New inputs that reach new code go to
# build/fuzz/found-NAME; a crash leaves its input in build/fuzz and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CXX=clang++ cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz -j "$(bash scripts/jobs.sh)" >build/fuzz-build.log || { cat build/fuzz-build.log; exit 1; }

declare -A targets=([script]=FuzzInputScript [settings]=FuzzSettingsFile
                    [command_line]=FuzzCommandLine [replay]=FuzzReplay
                    [server_request]=FuzzServerRequest)
# Long enough for lines past the readers' 4096-byte limit; a replay: past a three-minute
# run's size.
declare -A lengths=([script]=9000 [settings]=9000 [command_line]=2048 [replay]=4096
                    [server_request]=4096)
pids=()
for name in "${!targets[@]}"; do
    mkdir -p "build/fuzz/found-$name"
    (cd build/fuzz && "./${targets[$name]}" -max_total_time="$seconds" -max_len="${lengths[$name]}" \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="./crash-$name-" \
        "found-$name" "../../tests/fuzz/corpus/$name" >"$name.log" 2>&1) &
    pids+=("$!:$name")
done
status=0
for entry in "${pids[@]}"; do
    name=${entry#*:}
    if wait "${entry%%:*}"; then
        runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "build/fuzz/$name.log" | grep -o '[0-9]*$')
        echo "fuzz $name: ${runs:-?} inputs in ${seconds} s, no failure"
    else
        echo "fuzz $name: FAILED, see build/fuzz/$name.log" >&2
        tail -40 "build/fuzz/$name.log" >&2
        status=1
    fi
done
exit $status
