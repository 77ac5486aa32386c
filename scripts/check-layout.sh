#!/usr/bin/env bash
# Fails on an include that breaks the one-way folder rules: the game folders reach the engine
# only through platform/, the engine stands on the standard library and GLM, and only desktop/,
# render/, mixer/, input/, store/, app/ and web/ touch SDL, GL or SQLite. Fails too on a file pair with several classes.
set -euo pipefail
cd "$(dirname "$0")/.."

game="world actors screens persistence skins effects audio services scenes"
# What each folder may include from the project, besides itself.
declare -A allowed=(
    [platform]=""
    [engine]="platform"
    [config]="platform"
    [session]="platform engine local_services config $game"
    [headless]="platform engine session $game"
    [synth]=""
    [render]="platform engine"
    [mixer]="platform engine"
    [input]="platform engine"
    [store]="platform"
    [local_services]="platform engine store"
    [desktop]="platform engine session headless local_services render mixer input config $game"
    [app]="*"
    [web]="*"
    [compat]=""
)
for folder in $game; do
    allowed[$folder]="platform synth $game"
done
# Who may include the system libraries (web/: the browser build's driver).
system_ok="desktop render mixer input store app web"

project_folders=" $(find src -mindepth 1 -maxdepth 1 -type d -printf '%f ') "
status=0
while IFS=: read -r file line text; do
    folder=${file#src/}
    folder=${folder%%/*}
    [[ $text =~ include[[:space:]]*[\<\"]([^\>\"]+) ]] || continue
    target=${BASH_REMATCH[1]}
    top=${target%%/*}
    rule=${allowed[$folder]-}
    if [[ $rule == "*" || $top == "$folder" ]]; then
        continue
    fi
    if [[ $target == */* && $project_folders == *" $top "* ]]; then
        if [[ " $rule " != *" $top "* ]]; then
            echo "$file:$line: forbidden include \"$target\": $folder/ may include from ${rule:-no other folder}"
            status=1
        fi
    elif [[ $target =~ ^(SDL|GL/|GLES|EGL/|sqlite3) && " $system_ok " != *" $folder "* ]]; then
        echo "$file:$line: forbidden include <$target>: only desktop/, render/, mixer/, input/, store/, app/ and web/ touch SDL, GL or SQLite"
        status=1
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' src --include='*.h' --include='*.cpp')
# One class a file pair (X.h with X.cpp): the value structs a class takes may stay with it.
class_lines() { grep -hE '^(template <[^>]*> *)?class [^;]*$' "$@" || true; }
while IFS= read -r file; do
    pair=("$file")
    if [[ $file == *.h && -f ${file%.h}.cpp ]]; then
        pair+=("${file%.h}.cpp")
    elif [[ $file == *.cpp && -f ${file%.cpp}.h ]]; then
        continue
    fi
    classes=$(class_lines "${pair[@]}" | wc -l)
    if ((classes > 1)); then
        echo "${pair[*]}: $classes classes; one class a file pair (the value structs it takes may stay)"
        status=1
    fi
done < <(find src -name '*.h' -o -name '*.cpp' | sort)
exit $status
