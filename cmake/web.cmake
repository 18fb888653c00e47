# The web build: WebAssembly through Debian's Emscripten, against the libraries that
# scripts/web_libs.sh builds from Debian's sources into VELMORA_WEB_PREFIX. Emscripten's own
# SDL2 ports would download sources, so nothing here names them (no -sUSE_SDL, and no bare
# -lSDL2 without the prefix's library folder).
#
# Included twice from the top CMakeLists.txt: first before any target (compiler settings,
# where pkg-config looks), then with VELMORA_WEB_TARGETS set, once the targets exist (the
# page's link options, the site folder, the node builds that run the tests).
if(NOT EMSCRIPTEN)
  return()
endif()

if(NOT VELMORA_WEB_TARGETS)
  set(VELMORA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
      "Where scripts/web_libs.sh installed the web libraries")
  if(NOT EXISTS "${VELMORA_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No web libraries in ${VELMORA_WEB_PREFIX}: run scripts/web.sh, which builds them")
  endif()
  set(ENV{PKG_CONFIG_LIBDIR} "${VELMORA_WEB_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  list(APPEND CMAKE_FIND_ROOT_PATH "${VELMORA_WEB_PREFIX}")
  # What runs the tests and the scenarios: node, without the threads option that emcmake
  # passes (node 20 refuses it) and without node's own fetch (Emscripten's loader would try
  # it on local files).
  find_program(VELMORA_NODE_JS NAMES node nodejs REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VELMORA_NODE_JS};--no-experimental-fetch" CACHE STRING
      "Runs the web build's tests" FORCE)
  # Emscripten's linker runs JavaScript tools of its own that need Debian's node modules,
  # which a node from elsewhere does not look in.
  if(EXISTS /usr/share/nodejs)
    set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
  endif()
  # The game reports failures by exception in places (std::filesystem, the containers).
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
  # GoogleTest from Debian's own sources, built for the same target as the tests.
  if(VELMORA_TESTS AND EXISTS /usr/src/googletest/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(NOT TARGET GTest::gtest_main)
      add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
  endif()
  return()
endif()

# --- The page -------------------------------------------------------------------------------
# CMake would mangle the `$` of these names on a command line; a response file keeps them.
set(VELMORA_WEB_RSP "${CMAKE_BINARY_DIR}/web_link.rsp")
file(WRITE "${VELMORA_WEB_RSP}"
  "'-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]'\n")

set(VELMORA_SITE "${CMAKE_BINARY_DIR}/site")
set(preload "")
foreach(f ${VELMORA_FONT_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND preload "SHELL:--preload-file ${f}@/fonts/${name}")
endforeach()
list(GET VELMORA_FONT_FILES 0 VELMORA_PAGE_FONT)   # League Spartan Bold
file(GLOB VELMORA_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/backends/web/page/*)

set_target_properties(velmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VELMORA_SITE}")
target_link_options(velmora PRIVATE
  "@${VELMORA_WEB_RSP}" -sENVIRONMENT=web -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  ${preload})
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_FONT_FILES})
# The page and the fonts' licences beside the game, copied at every build (when changed).
add_custom_target(velmora_page ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VELMORA_SITE}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_PAGE_FILES} "${VELMORA_SITE}/"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${VELMORA_SITE}/fonts"
  # The page's own notices are set in the game's title face.
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMORA_PAGE_FONT} "${VELMORA_SITE}/fonts/"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/fonts-league-spartan/copyright "${VELMORA_SITE}/fonts/LICENSE-league-spartan.txt"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different /usr/share/doc/fonts-open-sans/copyright "${VELMORA_SITE}/fonts/LICENSE-open-sans.txt"
  VERBATIM)
add_dependencies(velmora velmora_page)

# --- Under node: the same game and its tests, on the machine's own files ---------------------
function(velmora_node_target target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    --pre-js "${CMAKE_SOURCE_DIR}/backends/web/node_env.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/backends/web/node_env.js")
endfunction()

add_executable(velmora_node app/main.cpp)
target_link_libraries(velmora_node PRIVATE velmora_app)
velmora_node_target(velmora_node)
velmora_copy_fonts(velmora_node)
foreach(t velmora_tests velmora_soak)
  if(TARGET ${t})
    velmora_node_target(${t})
  endif()
endforeach()
