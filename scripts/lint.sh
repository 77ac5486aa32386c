#!/usr/bin/env bash
# Static checks for CI: the folder rules, clang-format over every source, and clang-tidy (the
# checks in .clang-tidy) over the game, the engine and the benchmarks with the release build's
# compile commands. Any finding fails. The tests are formatted but not tidied: the GoogleTest
# macros expand into code the complexity and macro checks would flag in every test body.
#   lint.sh          all of it
#   lint.sh quick    the folder rules and the format (seconds; CI runs them first)
#   lint.sh tidy     clang-tidy only
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-all}

if [[ $mode != tidy ]]; then
    bash scripts/check-layout.sh
    mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
        'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp')
    clang-format --dry-run --Werror "${sources[@]}"
    if [[ $mode == quick ]]; then
        echo "lint: layout and format clean"
        exit 0
    fi
fi

if [[ ! -f build/release/compile_commands.json ]]; then
    cmake --preset release >/dev/null
fi
# GCC-only warning and link-time optimisation flags in the compile commands mean nothing to clang.
run-clang-tidy -p build/release -j "${LINT_JOBS:-$(bash scripts/jobs.sh)}" -quiet -extra-arg=-Wno-unknown-warning-option \
    -extra-arg=-Wno-ignored-optimization-argument \
    "$PWD/src/" "$PWD/bench/" >build/release/clang-tidy.log 2>&1 || {
    sed 's/\x1b\[[0-9;]*m//g' build/release/clang-tidy.log | grep -E "(warning|error):" | sort -u
    echo "clang-tidy: findings above (full log: build/release/clang-tidy.log)"
    exit 1
}
if [[ $mode == all ]]; then
    echo "lint: layout, format and clang-tidy clean"
else
    echo "lint: clang-tidy clean"
fi
