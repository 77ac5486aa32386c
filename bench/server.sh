#!/usr/bin/env bash
# The leaderboard's figures, on loopback only and bounded in time (about five minutes):
#   bash bench/server.sh            writes bench/server-results.txt
# A million players in SQLite and in a throwaway PostgreSQL 15 cluster; the top 100 and a rank
# with neighbours in process; board reads over HTTP with wrk from one server process, and from
# four on one PostgreSQL; verified three-minute runs a second through 1 to 15 verifier
# processes. PLAYERS and SECONDS (wrk's time per run) change the size and the length.
set -euo pipefail
cd "$(dirname "$0")/.."
players=${PLAYERS:-1000000}
seconds=${SECONDS_PER_RUN:-10}
bash scripts/install-deps.sh
bash scripts/install-deps.sh wrk
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target hueroll hueroll_server_binary hueroll_server_bench >/dev/null
bin=build/release
work=$(mktemp -d /tmp/hueroll-bench.XXXXXX)
out=bench/server-results.txt
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    bash tests/server/postgres.sh stop "$work/pg.url"
    rm -rf "$work"
}
trap cleanup EXIT
log() { echo "$*" | tee -a "$out"; }
: >"$out"
log "hueroll-server figures, $(date -u +%Y-%m-%d), $(nproc) cores, $players players"

bash tests/server/postgres.sh start "$work/pg.url"
pg=$(sed -n 1p "$work/pg.url")
log "== fill"
log "sqlite: $($bin/bench/hueroll_server_bench fill "$work/sqlite" "$players")"
log "postgresql: $($bin/bench/hueroll_server_bench fill "$pg" "$players")"
log "== in process, 2000 calls each"
$bin/bench/hueroll_server_bench reads "$work/sqlite" "$players" 2000 | sed 's/^/sqlite /' | tee -a "$out"
$bin/bench/hueroll_server_bench reads "$pg" "$players" 2000 | sed 's/^/postgresql /' | tee -a "$out"

# Starts a server on a free port; its port in $port.
start_server() {
    local logfile=$work/server$RANDOM.log
    $bin/hueroll-server --port 0 --requests-per-minute 0 --threads 32 "$@" >"$logfile" 2>&1 &
    pids+=("$!")
    port=""
    for _ in $(seq 100); do
        port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$logfile")
        [ -n "$port" ] && return 0
        sleep 0.1
    done
    echo "the server did not start: $(cat "$logfile")" >&2
    exit 1
}
# wrk's requests a second and its p99, one line.
wrk_line() {
    wrk -t "$1" -c "$2" -d "${seconds}s" --latency "$3" |
        awk '/Requests\/sec/ {rps=$2} /^ *99%/ {p99=$2} END {printf "%s requests/s, p99 %s", rps, p99}'
}
around=$(printf '%032x' $((players / 2)))
# 16 connections give the latency at a rate the server keeps up with; 64 its saturation, where
# the p99 is mostly the queue of waiting connections.
board_reads() {
    local name=$1 connections
    for connections in 16 64; do
        log "$name top 100, $connections connections: $(wrk_line 4 "$connections" "http://127.0.0.1:$port/api/boards/alltime")"
        log "$name around, $connections connections: $(wrk_line 4 "$connections" "http://127.0.0.1:$port/api/boards/alltime/around/$around")"
    done
}
log "== HTTP board reads, one process, wrk 4 threads ${seconds} s"
start_server --data "$work/sqlite" --verifiers 1
board_reads sqlite
start_server --database "$pg" --verifiers 1
board_reads postgresql
log "== HTTP board reads, four processes on one PostgreSQL, wrk 2 threads 32 connections each"
ports=()
for _ in 1 2 3 4; do
    start_server --database "$pg" --verifiers 1
    ports+=("$port")
done
for p in "${ports[@]}"; do
    wrk_line 2 32 "http://127.0.0.1:$p/api/boards/alltime/around/$around" >"$work/wrk.$p" &
done
wait_list=$(jobs -p | tail -4)
for job in $wait_list; do wait "$job" || true; done
total=0
for p in "${ports[@]}"; do
    line=$(cat "$work/wrk.$p")
    log "  process on $p: $line"
    total=$(awk -v t="$total" -v l="${line%% *}" 'BEGIN {print t + l}')
done
log "postgresql around, four processes: $total requests/s in all"

log "== verified runs of about three minutes (the bot's runs to a score of 140)"
runs=$work/runs.txt
for seed in $(seq 1 60); do
    $bin/hueroll --headless --autoplay --die-at 140 --seed "$seed" --frames 200000 \
        --data-dir "$work/run$seed" --record "$work/run$seed.bin" >/dev/null 2>&1
    base64 -w0 "$work/run$seed.bin" | tr '+/' '-_' | tr -d '=' >>"$runs"
    echo >>"$runs"
done
# Each run five times over: 300 verifications, enough to keep 15 workers busy for a while.
for _ in 1 2 3 4 5; do cat "$runs"; done >"$work/runs5.txt"
runs=$work/runs5.txt
steps=$($bin/hueroll --verify "$work/run1.bin" | sed -n 's/^steps: //p')
log "one run: $steps steps"
log "$($bin/bench/hueroll_server_bench direct "$runs")"
for workers in 1 4 8 15; do
    log "$($bin/bench/hueroll_server_bench verify "$PWD/$bin/hueroll-server" "$runs" "$workers")"
done
