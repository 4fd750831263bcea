# SPDX-License-Identifier: GPL-3.0-or-later
# The browser build (Emscripten, `cmake --preset web`). The libraries come from the prefix
# tools/web-deps fills (Debian's sources built with emcc); OpenAL, WebGL 2 and IndexedDB are
# Emscripten's own. No -pthread: threads in a page need cross-origin isolation headers from the
# server and a worker per thread, so the game runs on the page's one thread.
set(VELORA_WEB_DEPS "$ENV{HOME}/.cache/velora/web-deps/emscripten-3.1.6"
  CACHE PATH "Prefix of the dependencies built by tools/web-deps")
if(NOT EXISTS ${VELORA_WEB_DEPS}/lib/pkgconfig)
  message(FATAL_ERROR "No web dependencies in ${VELORA_WEB_DEPS}: run tools/web-deps")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VELORA_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${VELORA_WEB_DEPS})

set(ENV{PKG_CONFIG_LIBDIR} ${VELORA_WEB_DEPS}/lib/pkgconfig)
# The prefix's headers are system headers, as /usr/include's are on the desktop: their
# warnings (glm's volatile arithmetic under clang) are not the game's.
include_directories(SYSTEM ${VELORA_WEB_DEPS}/include)

# Content errors are exceptions caught at start-up, so catching must work (Emscripten's
# default only aborts). The coroutines are the experimental ones clang 14 warns about.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The page's program: velora.js, velora.wasm and velora.data (the shipped data at /assets and
# DejaVu at its Debian path, where the renderer looks). The page calls main and, under
# --automation, velora_automation through Module.velora.
function(velora_web_program target)
  set(fonts /usr/share/fonts/truetype/dejavu)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS ${fonts}/${font})
      message(FATAL_ERROR "${fonts}/${font} is missing: install fonts-dejavu-core")
    endif()
    list(APPEND packaged "SHELL:--preload-file ${fonts}/${font}@${fonts}/${font}")
  endforeach()
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_velora_automation
    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS
    "SHELL:--preload-file ${VELORA_ASSETS_DIR}@/assets"
    "SHELL:--exclude-file *.md"
    ${packaged})
  # The package is made at link time: a changed asset relinks.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${VELORA_ASSETS_DIR}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets})
endfunction()
