#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the game and the tests need (or the packages
# named as arguments). As root it runs apt-get; otherwise it prints the exact command to run
# and fails.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libgles-dev libegl-dev libgl1-mesa-dri
    libglm-dev libstb-dev libsqlite3-dev libglib2.0-dev fonts-dejavu-core
    libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth dbus-bin dbus-daemon clang-tidy clang-format
    clang libclang-rt-14-dev
    libboost-dev nlohmann-json3-dev libpq-dev libssl-dev postgresql brotli
    firefox-esr
)
if [ $# -gt 0 ]; then
    packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages; run as root:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
