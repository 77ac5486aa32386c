#!/usr/bin/env bash
# Builds the libraries the web target links (SDL2, SDL2_mixer, SDL2_ttf, FreeType, SQLite) from
# Debian's own source packages with Debian's emscripten, and the font subsets the page packs.
# Emscripten's ports download from the internet; these come from the archives apt already uses.
# Everything lands in one cache folder outside the build tree: a prefix named after this
# script's contents, reused when it is complete, so that a changed recipe builds anew, and
# prefix/, a link to the current one. It prints the prefix as its last line.
#   HUEROLL_WEB_DEPS  the cache folder (default: ~/.cache/hueroll-web)
set -euo pipefail
cd "$(dirname "$0")/.."

# The toolchain, the browser for the tests, and what fetches, unpacks and cuts the sources.
bash scripts/install-deps.sh >&2 emscripten binaryen nodejs node-acorn libglm-dev chromium fonttools \
    fonts-dejavu-core dpkg-dev xz-utils tcl

deps=${HUEROLL_WEB_DEPS:-$HOME/.cache/hueroll-web}
recipe=$(sha256sum scripts/web-deps.sh | cut -c1-16)
prefix=$deps/prefix-$recipe
stamp=$prefix/.complete
# prefix/ follows the recipe; a folder of an older version of this script is kept aside.
current() {
    if [ -d "$deps/prefix" ] && [ ! -L "$deps/prefix" ]; then
        mv "$deps/prefix" "$deps/prefix-unversioned"
    fi
    ln -sfn "prefix-$recipe" "$deps/prefix.new"
    mv -T "$deps/prefix.new" "$deps/prefix"
    echo "$prefix"
}
if [ -f "$stamp" ]; then
    current
    exit 0
fi
# A half-built prefix of this recipe (an interrupted run) starts again from nothing.
rm -rf "$prefix" "$deps/build-$recipe"
mkdir -p "$prefix"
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

echo "== web deps: source packages" >&2
for attempt in 1 2 3; do
    apt-get "${apt_opts[@]}" -qq update && break
    echo "apt-get update (deb-src) failed (try $attempt)" >&2
    sleep $((attempt * 5))
done
for p in libsdl2 libsdl2-mixer libsdl2-ttf freetype sqlite3; do
    fetch_source "$p"
done

jobs=$(bash scripts/jobs.sh)
work=$deps/build-$recipe
# None of the libraries' code runs in a frame's hot path: optimised for size, and as bitcode
# for the program's link-time optimisation to drop what the game never calls.
size_flags="-Oz -flto"
build() {
    local name=$1 source=$2
    shift 2
    echo "== web deps: $name" >&2
    emcmake cmake -S "$source" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$size_flags -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log"; return 1; }
    cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/$name" >>"$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log"; return 1; }
}
mkdir -p "$work"

# The page uses SDL's video, audio, events and timers only. Without the system's iconv SDL
# takes its own UTF-8/16/32 conversions instead of libc's tables for every charset.
build sdl2 "$(source_of libsdl2)" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF \
    -DSDL_SYSTEM_ICONV=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
    -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF \
    -DSDL_MISC=OFF -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF \
    -DSDL_OFFSCREEN=OFF

# FreeType with what two TrueType faces need: the TrueType driver and its tables, the
# auto-hinter (the packed faces carry no hinting) and the anti-aliasing rasteriser. Every
# file of it reads these configuration headers in place of the defaults.
ft_config=$work/freetype-config
mkdir -p "$ft_config"
cat >"$ft_config/hueroll-ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
EOF
cat >"$ft_config/hueroll-ftoption.h" <<'EOF'
#include <freetype/config/ftoption.h>
#undef FT_CONFIG_OPTION_USE_LZW
#undef FT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
#undef FT_CONFIG_OPTION_MAC_FONTS
#undef FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK
#undef FT_CONFIG_OPTION_INCREMENTAL
#undef FT_CONFIG_OPTION_SVG
#undef FT_CONFIG_OPTION_SUBPIXEL_RENDERING
#undef TT_CONFIG_OPTION_EMBEDDED_BITMAPS
#undef TT_CONFIG_OPTION_COLOR_LAYERS
#undef TT_SUPPORT_COLRV1
#undef TT_CONFIG_OPTION_POSTSCRIPT_NAMES
#undef TT_CONFIG_OPTION_BYTECODE_INTERPRETER
#undef TT_USE_BYTECODE_INTERPRETER
#undef TT_SUPPORT_SUBPIXEL_HINTING_INFINALITY
#undef TT_SUPPORT_SUBPIXEL_HINTING_MINIMAL
#undef TT_CONFIG_OPTION_GX_VAR_SUPPORT
#undef TT_CONFIG_OPTION_BDF
#undef AF_CONFIG_OPTION_CJK
#undef AF_CONFIG_OPTION_INDIC
EOF
cat >"$ft_config/hueroll-ftconfig.h" <<'EOF'
#define FT_CONFIG_MODULES_H <hueroll-ftmodule.h>
#define FT_CONFIG_OPTIONS_H <hueroll-ftoption.h>
EOF
ft_headers="-I$ft_config -include $ft_config/hueroll-ftconfig.h"
build freetype "$(source_of freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DCMAKE_C_FLAGS="$ft_headers"
# SDL2_DIR by path: a plain find_package(SDL2) takes emscripten's own stub config first.
build sdl2-mixer "$(source_of libsdl2-mixer)" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
build sdl2-ttf "$(source_of libsdl2-ttf)" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

# SQLite for the local services' store, which the page keeps in memory: its amalgamation (made
# by the source's own tcl script with the host's compiler), generated and compiled with what
# the store's statements do not use left out. The parser is generated with the same options,
# so that the grammar of what is left out goes too.
echo "== web deps: sqlite3" >&2
sqlite_omit=(
    -DSQLITE_OMIT_ALTERTABLE -DSQLITE_OMIT_ANALYZE
    -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_AUTOINCREMENT -DSQLITE_OMIT_AUTOMATIC_INDEX
    -DSQLITE_OMIT_AUTOVACUUM -DSQLITE_OMIT_BETWEEN_OPTIMIZATION -DSQLITE_OMIT_BLOB_LITERAL
    -DSQLITE_OMIT_CAST -DSQLITE_OMIT_CHECK -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_COMPOUND_SELECT
    -DSQLITE_OMIT_CTE -DSQLITE_OMIT_DATETIME_FUNCS -DSQLITE_OMIT_DECLTYPE
    -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_EXPLAIN -DSQLITE_OMIT_FOREIGN_KEY
    -DSQLITE_OMIT_GENERATED_COLUMNS -DSQLITE_OMIT_GET_TABLE -DSQLITE_OMIT_HEX_INTEGER
    -DSQLITE_OMIT_INCRBLOB -DSQLITE_OMIT_INTEGRITY_CHECK -DSQLITE_OMIT_INTROSPECTION_PRAGMAS
    -DSQLITE_OMIT_JSON -DSQLITE_OMIT_LIKE_OPTIMIZATION -DSQLITE_OMIT_LOAD_EXTENSION
    -DSQLITE_OMIT_LOCALTIME -DSQLITE_OMIT_OR_OPTIMIZATION -DSQLITE_OMIT_PRAGMA
    -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_OMIT_QUICKBALANCE -DSQLITE_OMIT_REINDEX
    -DSQLITE_OMIT_SCHEMA_PRAGMAS -DSQLITE_OMIT_SCHEMA_VERSION_PRAGMAS -DSQLITE_OMIT_SHARED_CACHE
    -DSQLITE_OMIT_TCL_VARIABLE -DSQLITE_OMIT_TEMPDB -DSQLITE_OMIT_TRACE -DSQLITE_OMIT_TRIGGER
    -DSQLITE_OMIT_TRUNCATE_OPTIMIZATION -DSQLITE_OMIT_UTF16
    -DSQLITE_OMIT_VIEW -DSQLITE_OMIT_VIRTUALTABLE -DSQLITE_OMIT_WAL -DSQLITE_OMIT_WINDOWFUNC
    -DSQLITE_OMIT_XFER_OPT
)
sqlite_src=$(source_of sqlite3)
sqlite_build=$work/sqlite3
mkdir -p "$sqlite_build" "$prefix/lib" "$prefix/include"
(cd "$sqlite_build" &&
    "$sqlite_src/configure" --disable-tcl --disable-math --disable-json >"$work/sqlite3.log" 2>&1 &&
    make sqlite3.c OPTS="${sqlite_omit[*]}" >>"$work/sqlite3.log" 2>&1) ||
    { tail -n 40 "$work/sqlite3.log"; exit 1; }
# shellcheck disable=SC2086 # the flags are words
emcc $size_flags -c "$sqlite_build/sqlite3.c" -o "$sqlite_build/sqlite3.o" "${sqlite_omit[@]}" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_TEMP_STORE=3 -DSQLITE_DQS=0 \
    -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_MAX_EXPR_DEPTH=0
emar rcs "$prefix/lib/libsqlite3.a" "$sqlite_build/sqlite3.o"
cp "$sqlite_build/sqlite3.h" "$prefix/include/"

# GLM is header-only: the web build reads Debian's copy, as system headers (no warnings).
mkdir -p "$prefix/system"
ln -sfn /usr/include/glm "$prefix/system/glm"

echo "== web deps: fonts" >&2
# Every text the game shows or lets a player type is printable ASCII: the rest of the font
# would only weigh on the download.
mkdir -p "$prefix/fonts"
for face in DejaVuSans DejaVuSans-Bold; do
    pyftsubset "/usr/share/fonts/truetype/dejavu/$face.ttf" --unicodes=U+0020-007E \
        --layout-features='kern' --no-hinting --desubroutinize \
        --output-file="$prefix/fonts/$face.ttf" >&2
done
# The build folders are only the way there.
rm -rf "$work"
touch "$stamp"
echo "web deps ready" >&2
current
