# The web build's libraries and package. scripts/web-build configures with emcmake and
# -DCORVANE_WEB_PREFIX=<what scripts/web-bootstrap printed>.
if(NOT CORVANE_WEB_PREFIX OR NOT EXISTS "${CORVANE_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "The web build needs the libraries scripts/web-bootstrap builds: run scripts/web-build "
                      "(CORVANE_WEB_PREFIX is '${CORVANE_WEB_PREFIX}')")
endif()
set(ENV{PKG_CONFIG_PATH} "${CORVANE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_LIBDIR} "${CORVANE_WEB_PREFIX}/lib/pkgconfig")
# pkg-config's library folders are absolute paths of the prefix, not of emscripten's sysroot.
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)

pkg_check_modules(NLOHMANN_JSON REQUIRED IMPORTED_TARGET GLOBAL nlohmann_json)
add_library(nlohmann_json::nlohmann_json ALIAS PkgConfig::NLOHMANN_JSON)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)

# The game's exceptions are the browser's native wasm exceptions: far cheaper than emscripten's
# JavaScript emulation, where every call that may throw goes through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Routines hand control straight to the next coroutine (symmetric transfer), which clang builds
# as a guaranteed tail call: wasm's tail calls (Chrome and Edge 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# The font the game's text uses, packed with the assets (a browser has no fontconfig).
set(CORVANE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "The font packed for the game's text")

# The executable as a page's script: corvane.js, corvane.wasm and corvane.data (the assets and
# the font, in emscripten's virtual file system), for app/web/index.html to load.
function(corvane_web_package target)
  set(web "${CMAKE_SOURCE_DIR}/engine/platform/web")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sEXIT_RUNTIME=0
    "--js-library=${web}/web_storage.js"
    "--js-library=${web}/web_upload.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${CORVANE_WEB_FONT}@/fonts/DejaVuSans.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/web_storage.js" "${web}/web_upload.js")
  # A changed asset must repack the data file: the link depends on every content file.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()

# CMake knows no whole-archive linking for emscripten; its linker (wasm-ld) takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The web toolchain's libc++ lacks the floating-point std::to_chars / from_chars; every C++ file
# gets them from one header (a no-op with a complete library).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_SOURCE_DIR}/engine/core/FloatCharConv.h>")

# Its libc++ has coroutines only as <experimental/coroutine> (engine/core/Coroutine.h maps the
# names); clang 14 warns at every coroutine that those are deprecated.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>")
