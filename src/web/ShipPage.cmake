# Makes the folder the server ships, build/web/site, from the build's output and web/: the
# program, its data and the page's script and style under content-hashed names; brotli and
# gzip copies beside each file that compresses; and ship.list, the only files served, each
# "immutable NAME" (hashed: cached for good) or "revalidate NAME".
#   cmake -DSOURCE=web -DBUILD=build/web -P src/web/ShipPage.cmake
find_program(BROTLI brotli REQUIRED)
find_program(GZIP gzip REQUIRED)
set(site ${BUILD}/site)
# A new build replaces the old one whole.
file(REMOVE_RECURSE ${site})
file(MAKE_DIRECTORY ${site}/icons)
set(immutable)
set(revalidate)

# Copies `from` to site/STEM.HASH.EXT and sets `var` to the new name.
function(ship_hashed from stem ext var)
    file(SHA256 ${from} hash)
    string(SUBSTRING ${hash} 0 16 hash)
    set(name ${stem}.${hash}.${ext})
    configure_file(${from} ${site}/${name} COPYONLY)
    set(${var} ${name} PARENT_SCOPE)
    set(immutable ${immutable} ${name} PARENT_SCOPE)
endfunction()

ship_hashed(${BUILD}/hueroll.js hueroll js HUEROLL_JS)
ship_hashed(${BUILD}/hueroll.wasm hueroll wasm HUEROLL_WASM)
ship_hashed(${BUILD}/hueroll.data hueroll data HUEROLL_DATA)
configure_file(${SOURCE}/page.js ${BUILD}/page.js @ONLY)
ship_hashed(${BUILD}/page.js page js PAGE_JS)
ship_hashed(${SOURCE}/page.css page css PAGE_CSS)
configure_file(${SOURCE}/index.html ${site}/index.html @ONLY)

file(GLOB icons RELATIVE ${SOURCE} ${SOURCE}/icons/*.png)
foreach(icon ${icons})
    configure_file(${SOURCE}/${icon} ${site}/${icon} COPYONLY)
endforeach()
configure_file(${SOURCE}/manifest.webmanifest ${site}/manifest.webmanifest COPYONLY)
set(revalidate index.html sw.js manifest.webmanifest ${icons})

# The service worker keeps exactly this build's files; its name changes with any of them. The
# large icon is for the home screen only: it is not part of a start.
set(cached "\"./\"")
set(start_icons ${icons})
list(FILTER start_icons EXCLUDE REGEX "512")
foreach(name ${immutable} manifest.webmanifest ${start_icons})
    string(APPEND cached ", \"${name}\"")
endforeach()
set(HUEROLL_FILES ${cached})
string(SHA256 HUEROLL_BUILD "${immutable};${icons}")
string(SUBSTRING ${HUEROLL_BUILD} 0 16 HUEROLL_BUILD)
configure_file(${SOURCE}/sw.js ${site}/sw.js @ONLY)

set(list "")
foreach(name ${immutable})
    string(APPEND list "immutable ${name}\n")
endforeach()
foreach(name ${revalidate})
    string(APPEND list "revalidate ${name}\n")
endforeach()
# PNG is compressed already.
foreach(name ${immutable} index.html sw.js manifest.webmanifest)
    execute_process(COMMAND ${BROTLI} -q 11 -f -o ${site}/${name}.br ${site}/${name}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${GZIP} -9 -n -c ${site}/${name} OUTPUT_FILE ${site}/${name}.gz
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(WRITE ${site}/ship.list ${list})
