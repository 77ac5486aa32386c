#!/usr/bin/env bash
# scripts/check-layout.sh over a small tree: passes it clean, then fails it on each planted fault
# with the line that names it.
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layout.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

reset_tree() {
    rm -rf "$tree/src"
    mkdir -p "$tree/scripts" "$tree/src/platform" "$tree/src/world" "$tree/src/store" \
        "$tree/src/compat"
    cp "$script" "$tree/scripts/"
    printf '#pragma once\n#include <string>\n#include <glm/glm.hpp>\n' >"$tree/src/platform/Log.h"
    printf '#pragma once\n#include "platform/Log.h"\nstruct Corner {\n    int x = 0;\n    explicit Corner(int x) : x(x) {}\n};\nclass Road {\npublic:\n    void Build();\n};\n' \
        >"$tree/src/world/Road.h"
    printf '#include "world/Road.h"\n\n#include <vector>\nvoid Road::Build() {}\n' >"$tree/src/world/Road.cpp"
    printf '#include <sqlite3.h>\n#include <unistd.h>\n' >"$tree/src/store/Db.cpp"
    printf '#pragma once\n#include_next <charconv>\n' >"$tree/src/compat/charconv"
}

failures=0
reset_tree
if ! out=$(bash "$tree/scripts/check-layout.sh" 2>&1); then
    echo "FAIL: the clean tree is refused: $out"
    failures=1
fi

# file to write | its text | what the report must say
cases=(
    'src/world/Bad.cpp|#include "../store/Db.h"|no relative includes'
    'src/world/Bad.cpp|#include "./Road.h"|no relative includes'
    'src/world/Bad.cpp|#define HEADER "store/Db.h"\n#include HEADER|not a macro'
    'src/world/Bad.cpp|#include "world/Table.inc"|a .h file'
    'src/world/Table.inc|#include <sqlite3.h>|.h and .cpp files only'
    'src/world/Bad.cpp|#include "Road.h"|"folder/File.h"'
    'src/world/Bad.cpp|#include "nowhere/Road.h"|no folder nowhere/'
    'src/world/Bad.cpp|#include <world/Road.h>|included with quotes'
    'src/world/Bad.cpp|#include <SDL.h>|<SDL.h>: only desktop'
    'src/world/Bad.cpp|  #  include <SDL2/SDL_video.h>|only desktop'
    'src/platform/Bad.h|#include <GLES3/gl3.h>|<GLES3/gl3.h>: only desktop/, render/'
    'src/world/Bad.cpp|#include <emscripten.h>|only web/, online/'
    'src/world/Bad.cpp|#include <dlfcn.h>|only app/, desktop/'
    'src/world/Bad.cpp|#include <curl/curl.h>|only online/'
    'src/world/Bad.cpp|#include <stdio.h>|neither the standard library'
    'src/world/Bad.cpp|#include_next <vector>|compat/'"'"'s stand-ins only'
    'src/world/Road.cpp|#include "world/Road.h"\nclass Helper {\n};|class Helper'
    'src/world/Road.cpp|#include "world/Road.h"\nstruct Cache {\n    int Size() const { return 0; }\n};|struct Cache'
    'src/world/Road.h|#pragma once\nclass [[nodiscard]] Road {\n};\nstruct Wait {\n    bool Done() const;\n};|struct Wait'
)
for case in "${cases[@]}"; do
    IFS='|' read -r file text expected <<<"$case"
    reset_tree
    printf "${text//%/%%}\n" >"$tree/$file"
    if out=$(bash "$tree/scripts/check-layout.sh" 2>&1); then
        echo "FAIL: $file with '$text' passes"
        failures=1
    elif ! grep -qE -- "$expected" <<<"$out"; then
        echo "FAIL: $file with '$text': expected '$expected' in: $out"
        failures=1
    fi
done
exit $failures
