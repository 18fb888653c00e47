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
  # As WebAssembly exceptions (every browser since 2022, node 17): smaller and faster than
  # -fexceptions, whose every call that may throw goes out through JavaScript and back.
  set(VELMORA_WEB_EH -fwasm-exceptions CACHE STRING "How the web build throws")
  add_compile_options(${VELMORA_WEB_EH})
  add_link_options(${VELMORA_WEB_EH} -sALLOW_MEMORY_GROWTH=1)
  # Built for size, as the libraries are (scripts/web_libs.sh): a phone downloads the code
  # before the title shows. LTO across the game and the libraries drops what nothing calls;
  # the linker's wasm-opt (Debian's binaryen) shrinks the rest.
  add_compile_options(-Oz -flto)
  add_link_options(-Oz -flto)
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

# --- The site ---------------------------------------------------------------------------------
# build-web/site/ is what a static host serves, every file of it made here:
#   index.html page.js page.css      the page (backends/web/page/)
#   velmora.js velmora.wasm          the game
#   fonts/                           the game's fonts cut to its characters (cmake/web_fonts.py),
#                                    which the page's own face shares, and their licences
#   sounds/*.ogg                     the sounds (assets/soundgen --web), fetched after the first frame
#   manifest.webmanifest icons/      what installs it on a home screen, the icons rasterised
#                                    from assets/icon/velmora.svg
#   sw.js                            the service worker: the whole site, cached under the version
# CMake would mangle the `$` of these names on a command line; a response file keeps them.
set(VELMORA_WEB_RSP "${CMAKE_BINARY_DIR}/web_link.rsp")
file(WRITE "${VELMORA_WEB_RSP}"
  "'-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]'\n")

set(VELMORA_SITE "${CMAKE_BINARY_DIR}/site")
if(EXISTS /usr/bin/python3)
  set(VELMORA_WEB_PYTHON /usr/bin/python3)   # Debian's, which has python3-fonttools
else()
  find_program(VELMORA_WEB_PYTHON python3 REQUIRED)
endif()

# The fonts, cut to the characters of the game's texts.
set(web_fonts_dir "${CMAKE_BINARY_DIR}/web_fonts")
set(web_font_names "")
set(web_fonts "")
foreach(f ${VELMORA_FONT_FILES})
  get_filename_component(name ${f} NAME)
  list(APPEND web_font_names "'${name}'")
  list(APPEND web_fonts "${web_fonts_dir}/${name}")
endforeach()
set(text_dirs app core engine turn campaign shop results extras platform backends)
list(TRANSFORM text_dirs PREPEND "${CMAKE_SOURCE_DIR}/")
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/core/*.cpp
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/turn/*.cpp ${CMAKE_SOURCE_DIR}/campaign/*.cpp
     ${CMAKE_SOURCE_DIR}/shop/*.cpp ${CMAKE_SOURCE_DIR}/results/*.cpp ${CMAKE_SOURCE_DIR}/extras/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/backends/*.cpp)
add_custom_command(
  OUTPUT ${web_fonts}
  COMMAND ${VELMORA_WEB_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web_fonts.py ${web_fonts_dir} ${text_dirs} -- ${VELMORA_FONT_FILES}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web_fonts.py ${VELMORA_FONT_FILES} ${text_sources}
  COMMENT "Cutting the web's fonts to the game's characters"
  VERBATIM)

# The game fetches its fonts before main() (the page's face is the same file, so it comes once).
string(JOIN ", " web_font_list ${web_font_names})
set(VELMORA_WEB_FONTS_JS "${CMAKE_BINARY_DIR}/web_fonts.js")
configure_file(${CMAKE_SOURCE_DIR}/backends/web/fonts_pre.js.in ${VELMORA_WEB_FONTS_JS} @ONLY)

# The icons: the game's SVG rasterised by SDL_image, as the window's icon is, with a build of
# the same tool that runs under node. The maskable one and Apple's are full-bleed: the icon's
# colour to the edges, its picture inside the middle 70%, which every mask leaves whole.
set(icon_dir "${CMAKE_BINARY_DIR}/web_icons")
file(READ ${VELMORA_ICON_SVG} icon_svg)
string(REGEX REPLACE "^.*<svg[^>]*>" "" icon_inner "${icon_svg}")
string(REGEX REPLACE "</svg>.*$" "" icon_inner "${icon_inner}")
string(REGEX MATCH "fill=\"(#[0-9a-fA-F]+)\"" _ "${icon_svg}")
set(VELMORA_ICON_COLOUR "${CMAKE_MATCH_1}")
file(WRITE "${icon_dir}/velmora-full.svg"
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
  "<path d=\"M0 0 L256 0 L256 256 L0 256 Z\" fill=\"${VELMORA_ICON_COLOUR}\"/>\n"
  "<g transform=\"translate(38.4 38.4) scale(0.7)\">${icon_inner}</g>\n</svg>\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELMORA_ICON_SVG})
add_executable(velmora_web_icon ${CMAKE_SOURCE_DIR}/backends/tools/rasterise_icon.cpp)
target_link_libraries(velmora_web_icon PRIVATE PkgConfig::SDL2)
target_link_options(velmora_web_icon PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
set(web_icons "")
foreach(icon "velmora.svg;512;icon-512.png" "velmora.svg;192;icon-192.png" "velmora.svg;32;favicon-32.png"
             "full;512;icon-maskable-512.png" "full;180;apple-touch-icon.png")
  list(GET icon 0 from)
  list(GET icon 1 size)
  list(GET icon 2 out)
  set(svg ${VELMORA_ICON_SVG})
  if(from STREQUAL "full")
    set(svg "${icon_dir}/velmora-full.svg")
  endif()
  add_custom_command(
    OUTPUT "${icon_dir}/${out}"
    COMMAND ${VELMORA_NODE_JS} --no-experimental-fetch $<TARGET_FILE:velmora_web_icon> ${svg} ${size}
            "${icon_dir}/${out}.cpp" "${icon_dir}/${out}"
    DEPENDS velmora_web_icon ${svg}
    COMMENT "Rasterising the web's ${out}"
    VERBATIM)
  list(APPEND web_icons "${icon_dir}/${out}")
endforeach()

set_target_properties(velmora PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${VELMORA_SITE}")
# SDL's renderer asks WebGL for no extension, so none is switched on when its context is made
# (switching on every one the browser has took half the making of the context).
target_link_options(velmora PRIVATE
  "@${VELMORA_WEB_RSP}" -sENVIRONMENT=web -lidbfs.js -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString']"
  --pre-js "${VELMORA_WEB_FONTS_JS}")
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_FONTS_JS})

# The rest of the site, and last the service worker's list of it, whenever any part changed.
file(GLOB VELMORA_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/backends/web/page/*)
add_custom_target(velmora_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${VELMORA_SITE} -DVERSION=${PROJECT_VERSION}
          "-DPAGE=${VELMORA_PAGE_FILES}" "-DFONTS=${web_fonts}" "-DICONS=${web_icons}"
          -DSOUNDS=${VELMORA_SOUND_DIR} -DICON_COLOUR=${VELMORA_ICON_COLOUR}
          "-DLICENCES=/usr/share/doc/fonts-league-spartan/copyright=LICENSE-league-spartan.txt;/usr/share/doc/fonts-open-sans/copyright=LICENSE-open-sans.txt"
          -P ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  DEPENDS velmora ${web_fonts} ${web_icons} ${VELMORA_PAGE_FILES} ${CMAKE_SOURCE_DIR}/cmake/web_site.cmake
  COMMENT "Writing the site"
  VERBATIM)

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

# The web's own tests: the sounds as the page fetches them, from the site.
if(TARGET velmora_tests)
  target_sources(velmora_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/web/test_web_sounds.cpp)
  target_compile_definitions(velmora_tests PRIVATE VELMORA_WEB_SITE="${VELMORA_SITE}")
  add_dependencies(velmora_tests velmora_site)
endif()
