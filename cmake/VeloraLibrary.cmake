# SPDX-License-Identifier: GPL-3.0-or-later
# velora_expose(TARGET SCOPE DIR...): TARGET sees the headers of each DIR (a source folder), still
# spelled from the tree's root ("engine/core/X.hpp"), and nothing else of the tree. Each folder is
# linked into an include tree of the target's own under the build folder.
function(velora_expose target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${dir} ${root}/${rel} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# velora_library(NAME DIR [DEPS ...] [PRIVATE_DEPS ...]): a static library of every source in DIR,
# so adding a component needs no CMake edit. It exposes DIR's headers only: a library includes
# the headers of the libraries it links, so each DEPS entry is a real dependency.
function(velora_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${srcs})
  velora_expose(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()
