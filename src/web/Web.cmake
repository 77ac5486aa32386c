# The web target: the same layers built by Debian's emscripten, with SDL2, SDL2_mixer, SDL2_ttf
# and FreeType from scripts/web-deps.sh (HUEROLL_WEB_DEPS). The archives are linked by path:
# -lSDL2 or -lfreetype on an emcc line would quietly pick emscripten's downloading ports.
set(HUEROLL_WEB_DEPS "$ENV{HOME}/.cache/hueroll-web/prefix" CACHE PATH
    "Install prefix of scripts/web-deps.sh")
foreach(archive SDL2_mixer SDL2_ttf freetype SDL2)
    set(path ${HUEROLL_WEB_DEPS}/lib/lib${archive}.a)
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "${path} is missing: run scripts/web-deps.sh")
    endif()
    list(APPEND web_archives ${path})
endforeach()

add_library(hueroll_sdl INTERFACE)
target_include_directories(hueroll_sdl INTERFACE ${HUEROLL_WEB_DEPS}/include/SDL2)
target_link_libraries(hueroll_sdl INTERFACE ${web_archives})
add_library(hueroll_sqlite INTERFACE)
target_include_directories(hueroll_sqlite INTERFACE ${HUEROLL_WEB_DEPS}/include)
target_link_libraries(hueroll_sqlite INTERFACE ${HUEROLL_WEB_DEPS}/lib/libsqlite3.a)

# What clang 14 and libc++ 13 lack (src/compat), ahead of the system headers for every folder:
# <coroutine> and <charconv> there stand in for the toolchain's.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/src/compat)

# The download is the page's start-up: the program is optimised for size (the frame costs a
# small part of its budget either way: bench/web.sh).
set(CMAKE_CXX_FLAGS_RELEASE "-Os -flto -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz -flto")

# Clang asks to drop captures of constants that GCC needs captured; both are right.
list(APPEND HUEROLL_WARNINGS -Wno-unused-lambda-capture)

# The page: web/main.cpp over the web/ folder of src/CMakeLists.txt.
add_executable(hueroll ${CMAKE_SOURCE_DIR}/src/web/main.cpp)
target_compile_options(hueroll PRIVATE ${HUEROLL_WARNINGS})
target_link_libraries(hueroll PRIVATE hueroll_web)
set(fonts ${HUEROLL_WEB_DEPS}/fonts)
set(web_link_options
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    # The renderer uses WebGL 2's core only: enabling every extension the browser offers at the
    # context's start costs a round trip to the GPU process each.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    # The smaller allocator: a rolling frame allocates nothing, so its speed does not show.
    -sMALLOC=emmalloc
    # SDL 2.26's audio code calls these; emscripten 3.1.6 leaves them out. From a file: a "$" on
    # the command line would pass through CMake's and the shell's expansions.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/web/library-funcs.json
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_hueroll_start_continue\",\"_hueroll_after_frame\",\"_hueroll_set_hidden\",\"_hueroll_back\",\"_hueroll_tap\",\"_hueroll_open_sound\",\"_hueroll_widgets\",\"_hueroll_stats\",\"_hueroll_prefs\",\"_hueroll_control_position\",\"_hueroll_last_replay\",\"_hueroll_new_best_link\",\"_hueroll_enter\",\"_hueroll_fetch_done\"]"
    "-sEXPORTED_RUNTIME_METHODS=[\"UTF8ToString\",\"ccall\",\"FS\",\"stringToUTF8\",\"lengthBytesUTF8\"]"
    # The page loads the data file itself, with progress.
    # SHELL: keeps each repeated --preload-file with its own file.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/hueroll.settings@/data/hueroll.settings"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
target_link_options(hueroll PRIVATE ${web_link_options})
set_target_properties(hueroll PROPERTIES SUFFIX ".js")

# The shipped folder (ShipPage.cmake): the only files the server sends, named by their
# content, compressed at build time.
file(GLOB_RECURSE web_page CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site/ship.list
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DBUILD=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/src/web/ShipPage.cmake
    DEPENDS hueroll ${web_page} ${CMAKE_SOURCE_DIR}/src/web/ShipPage.cmake
    COMMENT "Shipping the page")
add_custom_target(hueroll_page ALL DEPENDS ${CMAKE_BINARY_DIR}/site/ship.list)

# The verifier under Node, for the replays of every build to be checked by the wasm simulation:
# node hueroll-verify.js --settings FILE --verify REPLAY (files from the host's file system).
add_executable(hueroll-verify ${CMAKE_SOURCE_DIR}/src/web/verify/main.cpp)
target_compile_options(hueroll-verify PRIVATE ${HUEROLL_WARNINGS})
target_link_libraries(hueroll-verify PRIVATE hueroll_config hueroll_replay)
# Compiled at load: the streaming path of this emscripten fetches a file path, which Node 18+
# refuses.
target_link_options(hueroll-verify PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                                           -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
set_target_properties(hueroll-verify PROPERTIES SUFFIX ".js")
