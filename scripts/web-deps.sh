#!/usr/bin/env bash
# Builds the libraries the web target links (SDL2, SDL2_mixer, SDL2_ttf, FreeType, SQLite) from
# Debian's own source packages with Debian's emscripten, and the font subsets the page packs.
# Emscripten's ports download from the internet; these come from the archives apt already uses.
# Everything lands in one cache folder outside the build tree, reused when it is complete.
#   HUEROLL_WEB_DEPS  the cache folder (default: ~/.cache/hueroll-web)
set -euo pipefail
cd "$(dirname "$0")/.."

# The toolchain, the browser for the tests, and what fetches, unpacks and cuts the sources.
bash scripts/install-deps.sh emscripten binaryen nodejs node-acorn libglm-dev chromium fonttools \
    fonts-dejavu-core dpkg-dev xz-utils tcl

deps=${HUEROLL_WEB_DEPS:-$HOME/.cache/hueroll-web}
prefix=$deps/prefix
# Named after what it holds: a build of another set of libraries has another stamp.
stamp=$prefix/.complete-sdl2-mixer-ttf-freetype-sqlite3
if [ -f "$stamp" ]; then
    exit 0
fi
mkdir -p "$deps"
# emcc's JavaScript optimiser loads acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# A private apt setup: the system's own archives as deb-src entries, its own lists and cache,
# so the system's configuration stays as it is.
apt_dir=$deps/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)

src_dir=$deps/src
mkdir -p "$src_dir"
source_of() {
    find "$src_dir" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | sort | tail -n 1
}
fetch_source() {
    local package=$1
    # Unpacked as <package>-<version>/ (libsdl2-2.26.5+dfsg, not libsdl2-mixer-...).
    if [ -n "$(source_of "$package")" ]; then
        return
    fi
    # The archive is outside our control: a few tries with a pause between them.
    for attempt in 1 2 3; do
        if (cd "$src_dir" && apt-get "${apt_opts[@]}" -qq source "$package" >/dev/null); then
            return
        fi
        echo "apt-get source $package failed (try $attempt)" >&2
        sleep $((attempt * 5))
    done
    return 1
}

echo "== web deps: source packages"
for attempt in 1 2 3; do
    apt-get "${apt_opts[@]}" -qq update && break
    echo "apt-get update (deb-src) failed (try $attempt)" >&2
    sleep $((attempt * 5))
done
for p in libsdl2 libsdl2-mixer libsdl2-ttf freetype sqlite3; do
    fetch_source "$p"
done

jobs=$(bash scripts/jobs.sh)
build() {
    local name=$1 source=$2
    shift 2
    echo "== web deps: $name"
    emcmake cmake -S "$source" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 ||
        { tail -n 40 "$deps/build-$name.log"; return 1; }
    cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 &&
        cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
        { tail -n 40 "$deps/build-$name.log"; return 1; }
}

build sdl2 "$(source_of libsdl2)" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build freetype "$(source_of freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
# SDL2_DIR by path: a plain find_package(SDL2) takes emscripten's own stub config first.
build sdl2-mixer "$(source_of libsdl2-mixer)" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
build sdl2-ttf "$(source_of libsdl2-ttf)" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# SQLite for the local services' store: its amalgamation (made by the source's own tcl script
# with the host's compiler), compiled with what the store does not use left out.
echo "== web deps: sqlite3"
sqlite_src=$(source_of sqlite3)
sqlite_build=$deps/build/sqlite3
mkdir -p "$sqlite_build" "$prefix/lib" "$prefix/include"
(cd "$sqlite_build" && "$sqlite_src/configure" --disable-tcl >"$deps/build-sqlite3.log" 2>&1 &&
    make sqlite3.c >>"$deps/build-sqlite3.log" 2>&1) ||
    { tail -n 40 "$deps/build-sqlite3.log"; exit 1; }
emcc -Os -c "$sqlite_build/sqlite3.c" -o "$sqlite_build/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_AUTHORIZATION \
    -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_UTF16 \
    -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_JSON -DSQLITE_DQS=0 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_OMIT_DECLTYPE -DSQLITE_OMIT_WAL
rm -f "$prefix/lib/libsqlite3.a"
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite_build/sqlite3.o"
cp "$sqlite_build/sqlite3.h" "$prefix/include/"

# GLM is header-only: the web build reads Debian's copy, as system headers (no warnings).
mkdir -p "$prefix/system"
ln -sfn /usr/include/glm "$prefix/system/glm"

echo "== web deps: fonts"
# Every text the game shows or lets a player type is printable ASCII: the rest of the font
# would only weigh on the download.
mkdir -p "$prefix/fonts"
for face in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$face.ttf" --unicodes=U+0020-007E \
        --layout-features='kern' --no-hinting --desubroutinize \
        --output-file="$prefix/fonts/$face.ttf"
done
touch "$stamp"
echo "web deps ready in $prefix"
