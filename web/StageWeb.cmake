# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DOUT=<folder of velora.js> [-DWORK=<folder for the icon painter>] -P web/StageWeb.cmake
# Puts the page shell beside the web build's velora.js, velora.wasm and velora.data: the page,
# its script and manifest, the service worker stamped with this build's version, and the icons
# drawn by the game's own icon painter (tools/make_icons.cpp, built for this machine).
cmake_minimum_required(VERSION 3.25)
if(NOT OUT)
  message(FATAL_ERROR "StageWeb: pass -DOUT=<folder of velora.js>")
endif()
# The painter and its drawings stay out of the served folder.
if(NOT WORK)
  set(WORK ${OUT}/../web-stage)
endif()
get_filename_component(web ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
get_filename_component(root ${web}/.. ABSOLUTE)

file(COPY ${web}/index.html ${web}/velora-page.js ${web}/manifest.webmanifest DESTINATION ${OUT})

# The version is the outputs' content, so the worker (and its cache) change exactly when the
# game or the page does.
set(stamp "")
foreach(f ${OUT}/velora.js ${OUT}/velora.wasm ${OUT}/velora.data ${web}/index.html
    ${web}/velora-page.js ${web}/manifest.webmanifest ${web}/sw.js)
  if(EXISTS ${f})
    file(SHA256 ${f} h)
    string(APPEND stamp ${h})
  endif()
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 VELORA_WEB_BUILD)
configure_file(${web}/sw.js ${OUT}/sw.js @ONLY)

# The icon painter is plain C++; a host compiler makes it, since the web build's own binaries
# run only in a browser.
file(MAKE_DIRECTORY ${WORK})
set(painter ${WORK}/velora-make-icons)
set(painter_sources ${root}/tools/make_icons.cpp ${root}/game/visuals/AppIcon.cpp)
set(fresh TRUE)
foreach(src ${painter_sources} ${root}/game/visuals/AppIcon.hpp)
  if(NOT EXISTS ${painter} OR ${src} IS_NEWER_THAN ${painter})
    set(fresh FALSE)
  endif()
endforeach()
if(NOT fresh)
  find_program(host_cxx NAMES c++ g++ clang++ REQUIRED)
  find_path(stb_dir stb_image_write.h PATHS /usr/include /usr/local/include PATH_SUFFIXES stb REQUIRED)
  execute_process(COMMAND ${host_cxx} -std=c++20 -O1 -I${root} -I${stb_dir} ${painter_sources}
      -lstb -o ${painter} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "StageWeb: cannot build the icon painter")
  endif()
endif()
set(drawn ${WORK}/icons)
execute_process(COMMAND ${painter} ${drawn} 192 512 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "StageWeb: cannot draw the icons")
endif()
foreach(size 192 512)
  file(COPY_FILE ${drawn}/${size}x${size}/apps/velora.png ${OUT}/icon-${size}.png ONLY_IF_DIFFERENT)
endforeach()
