#!/usr/bin/env bash
# How many jobs a build or a test run takes: the cores, at most 4 (CI shares a small machine),
# or HUEROLL_JOBS when set.
set -euo pipefail
if [[ -n ${HUEROLL_JOBS:-} ]]; then
    echo "$HUEROLL_JOBS"
else
    cores=$(nproc)
    echo $((cores < 4 ? cores : 4))
fi
