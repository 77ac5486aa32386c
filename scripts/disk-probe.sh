#!/usr/bin/env bash
# The nearly full disk for real: the game's data folder on a 1 MiB tmpfs. A long autoplayed
# session, a second one, a third during which a file takes every free byte for a second, and a
# fourth that starts on a disk with no free byte, which comes back a second later.
# After each, every run the game counted must be in the store, and a full disk may be said
# once per session at most. Mounting needs root: elsewhere the probe says so and passes.
# Usage: scripts/disk-probe.sh [GAME_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/hueroll}

if [ "$(id -u)" -ne 0 ]; then
    echo "disk probe: skipped (mounting a 1 MiB tmpfs needs root)"
    exit 0
fi
disk=$(mktemp -d)
if ! mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null; then
    rmdir "$disk"
    echo "disk probe: skipped (this machine refuses a tmpfs mount)"
    exit 0
fi
trap 'umount "$disk"; rmdir "$disk"' EXIT
data=$disk/d

play() {
    "$game" --headless --autoplay --die-at 12 --runs 1000000 --dt 0.05 --frames "$1" \
        --data-dir "$data" --stats 2>&1
}
# What the store holds: a start of one frame prints it.
stored() {
    "$game" --headless --frames 1 --data-dir "$data" --dump-prefs 2>/dev/null |
        sed -n 's/^played=//p'
}
value() { sed -n "s/^$1: //p" <<<"$2"; }
lines() { grep -c -E "^(saved preferences|local services):" <<<"$1" || true; }

failed=0
expect_stored() {
    local name=$1 want=$2 said=$3 got
    got=$(stored)
    echo "disk probe: $name: $want runs played in all, $got stored, $said store lines"
    if [ "$got" != "$want" ] || [ "$said" -gt 2 ]; then
        failed=1
    fi
}

# A session played in the background: its runs join the total, and what it said of the store is shown.
end_background() {
    wait "$game_pid"
    out=$(cat "$disk.out")
    rm -f "$disk.out"
    total=$((total + $(value runs "$out")))
    expect_stored "$1" "$total" "$(lines "$out")"
    grep -E "^(saved preferences|local services):" <<<"$out" | sed 's/^/disk probe:   /' || true
}

out=$(play 300000)
total=$(value runs "$out")
expect_stored "a long session" "$total" "$(lines "$out")"

out=$(play 3000)
total=$((total + $(value runs "$out")))
expect_stored "the next session" "$total" "$(lines "$out")"

play 3000000 >"$disk.out" &
game_pid=$!
sleep 0.5
dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null || true
echo "disk probe: filled with $(du -k "$disk/filler" | cut -f1) KiB; $(df --output=avail -k "$disk" | tail -1 | tr -d ' ') KiB left"
sleep 1
rm -f "$disk/filler"
end_background "a session with the disk filled for a second"

dd if=/dev/zero of="$disk/filler" bs=4k status=none 2>/dev/null || true
play 3000000 >"$disk.out" &
game_pid=$!
sleep 1
rm -f "$disk/filler"
end_background "a session started on a full disk"
exit $failed
