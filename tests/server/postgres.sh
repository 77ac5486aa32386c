#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the server's tests, on a loopback port, in a folder of
# its own:
#   postgres.sh start FILE   starts one and writes its URL to FILE ("missing" when PostgreSQL
#                            is not installed: the tests that need it then skip and say so)
#   postgres.sh stop FILE    stops it and removes its folder
#   postgres.sh pause FILE / resume FILE   stops it and starts it again on the same port
# PostgreSQL refuses to run as root: as root the cluster belongs to and runs as `nobody`.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
command=$1
file=$2

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

folder_of() { sed -n 2p "$file"; }
port_of() { sed -n 1p "$file" | sed 's|.*:\([0-9]*\)/.*|\1|'; }

launch() {
    local dir=$1 port=$2
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 30 \
        -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" \
        start >/dev/null
}

case $command in
start)
    if [ ! -x "$bin/initdb" ]; then
        echo missing >"$file"
        exit 0
    fi
    dir=$(mktemp -d /tmp/hueroll-pg.XXXXXX)
    chmod 755 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$dir"
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U hueroll --auth=trust -E UTF8 --no-sync \
        >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # A free port below the kernel's range for outgoing connections (so that none takes it
    # while the cluster is paused), a few tries in case another process listens on the one picked.
    low=$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range)
    span=$((low > 21000 ? low - 20000 : 10000))
    for _ in 1 2 3 4 5 6 7 8; do
        port=$((20000 + RANDOM % span))
        if launch "$dir" "$port" 2>/dev/null; then
            printf 'postgresql://hueroll@127.0.0.1:%s/postgres\n%s\n' "$port" "$dir" >"$file"
            exit 0
        fi
    done
    cat "$dir/log" >&2
    exit 1
    ;;
stop)
    if [ -f "$file" ] && [ "$(sed -n 1p "$file")" != missing ]; then
        dir=$(folder_of)
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$dir"
    fi
    rm -f "$file"
    ;;
pause)
    as_owner "$bin/pg_ctl" -D "$(folder_of)/data" -m fast -w stop >/dev/null
    ;;
resume)
    # The port was let go while paused: a few tries if it is not free again at once.
    for _ in 1 2 3 4 5; do
        if launch "$(folder_of)" "$(port_of)" 2>/dev/null; then
            exit 0
        fi
        sleep 1
    done
    cat "$(folder_of)/log" >&2
    exit 1
    ;;
esac
