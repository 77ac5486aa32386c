#!/usr/bin/env bash
# The folder rules a compiler cannot see. Which folder may use which is the table in
# src/CMakeLists.txt, and the build refuses any other include; this script makes sure every
# include goes through that table and checks the rest:
# - an include names a header, "folder/File.h" for the project's own: no macro, no "../", no
#   .inc or other kind of file (src/ holds .h and .cpp files, and compat/'s stand-ins);
# - system headers by folder: any folder may include the standard library and GLM, only the
#   folders listed below the others;
# - one class a file pair (X.h with X.cpp), a struct with methods counting as a class.
set -euo pipefail
cd "$(dirname "$0")/.."

# System headers (an extended regex over the name between < and >) and who may include them.
declare -A system=(
    ['SDL(_[a-z]+)?\.h|SDL2/.*']="desktop render mixer input web"
    ['(GLES[23]?|GL|EGL|KHR)/.*']="desktop render"
    ['sqlite3\.h']="store server"
    ['libpq-fe\.h|pqxx/.*']="server"
    ['httplib\.h']="server"
    ['curl/.*']="online"
    ['nlohmann/.*']="online server"
    ['emscripten\.h|emscripten/.*']="web online"
    ['dlfcn\.h|link\.h']="app desktop online"
    ['gio/.*']="desktop"
    ['malloc\.h']="desktop"
    ['stb/.*']="desktop"
    ['(unistd|fcntl|errno)\.h|sys/.*']="config store desktop server"
    ['(poll|spawn|signal|pthread)\.h|boost/.*|openssl/.*']="server"
    ['experimental/.*']="compat"
)

folders=" $(find src -mindepth 1 -maxdepth 1 -type d -printf '%f ') "
status=0
fail() {
    echo "$1"
    status=1
}

check_system() {
    local where=$1 folder=$2 name=$3
    # The standard library and GLM, for everyone.
    if [[ $name =~ ^[a-z_]+$ || $name == glm/* ]]; then
        return
    fi
    local pattern
    for pattern in "${!system[@]}"; do
        if [[ $name =~ ^($pattern)$ ]]; then
            if [[ " ${system[$pattern]} " != *" $folder "* ]]; then
                fail "$where: <$name>: only ${system[$pattern]// //, }/ include it"
            fi
            return
        fi
    done
    fail "$where: <$name> is neither the standard library nor GLM, and not in the table of system headers in ${BASH_SOURCE[0]}"
}

check_include() {
    local where=$1 folder=$2 directive=$3 rest=$4
    if [[ $directive == include_next && $folder != compat ]]; then
        fail "$where: #include_next is for compat/'s stand-ins only"
    fi
    if [[ $rest =~ ^\"([^\"]*)\" ]]; then
        local name=${BASH_REMATCH[1]}
        if [[ $name == *..* || $name == ./* ]]; then
            fail "$where: \"$name\": no relative includes; write \"folder/File.h\" from src/"
        elif [[ ! $name =~ ^([a-z_]+)/[A-Za-z0-9_]+\.h$ ]]; then
            fail "$where: \"$name\": a project header is \"folder/File.h\" (a .h file)"
        elif [[ $folders != *" ${BASH_REMATCH[1]} "* ]]; then
            fail "$where: \"$name\": no folder ${BASH_REMATCH[1]}/ in src/"
        fi
    elif [[ $rest =~ ^\<([^\>]*)\> ]]; then
        local name=${BASH_REMATCH[1]}
        if [[ $name == */* && $folders == *" ${name%%/*} "* ]]; then
            fail "$where: <$name>: the project's headers are included with quotes"
        else
            check_system "$where" "$folder" "$name"
        fi
    else
        fail "$where: #$directive $rest: name the header itself, not a macro"
    fi
}

mapfile -t files < <(find src -type f ! -name CMakeLists.txt ! -name '*.cmake' ! -name '*.json' | sort)
for file in "${files[@]}"; do
    folder=${file#src/}
    folder=${folder%%/*}
    if [[ $file != *.h && $file != *.cpp && ! ($folder == compat && $file != *.*) ]]; then
        fail "$file: src/ holds .h and .cpp files only (and compat/'s stand-ins for system headers)"
    fi
    while IFS=: read -r line text; do
        [[ $text =~ ^[[:space:]]*#[[:space:]]*(include(_next)?)[[:space:]]*(.*)$ ]] || continue
        check_include "$file:$line" "$folder" "${BASH_REMATCH[1]}" "${BASH_REMATCH[3]}"
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done

# One class a file pair. Each top-level class counts, and each struct with a method: the value
# structs a class takes may stay with it (constructors, defaulted members and the await protocol
# of a routine's waits do not make a struct a class).
classes() {
    awk '
    function flush() { if (kind == "class" || methods) print FILENAME ":" start ": " kind " " name }
    /^(template <[^>]*> *)?(class|struct) (\[\[[a-z_]+\]\] )?[A-Za-z_][A-Za-z0-9_:]*[^;]*$/ {
        kind = $0 ~ /^(template <[^>]*> *)?class / ? "class" : "struct"
        name = $0
        sub(/^(template <[^>]*> *)?(class|struct) (\[\[[a-z_]+\]\] )?/, "", name)
        sub(/[^A-Za-z0-9_:].*/, "", name)
        short = name
        sub(/.*:/, "", short)
        start = FNR; methods = 0; inside = 1
        next
    }
    inside && /^};/ { flush(); inside = 0; next }
    # A member declaration (one indent deep): a name followed by "(" is a function, unless an
    # "=" or "{" before it makes it an initialiser or "(*" a function pointer.
    inside && /^    [^ \/#]/ {
        line = $0
        while (line ~ /<[^<>]*>/) gsub(/<[^<>]*>/, "", line)
        paren = index(line, "(")
        if (paren == 0) next
        before = substr(line, 1, paren - 1)
        if (before ~ /[={]/ || substr(line, paren + 1, 1) ~ /[*&]/ || line ~ /= *(default|delete) *;/) next
        if (!match(before, /[A-Za-z_~][A-Za-z0-9_]*(==|[!<>]=?|[-+*\/])? *$/)) next
        member = substr(before, RSTART)
        sub(/ *$/, "", member)
        if (member ~ ("^~?" short "$") || member ~ /^await_(ready|suspend|resume)$/) next
        methods = 1
    }
    ' "$@"
}
for file in "${files[@]}"; do
    if [[ $file == *.cpp && -f ${file%.cpp}.h ]]; then
        continue
    fi
    pair=("$file")
    if [[ $file == *.h && -f ${file%.h}.cpp ]]; then
        pair+=("${file%.h}.cpp")
    fi
    found=$(classes "${pair[@]}")
    if (($(grep -c . <<<"$found") > 1)); then
        fail "${pair[*]}: one class a file pair (a struct with methods counts as one):"$'\n'"$found"
    fi
done
exit $status
