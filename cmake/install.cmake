# The game on a desktop: the window's icon, rasterised at build time from our own SVG, and
# what `cmake --install` puts under the prefix beside the binary and the fonts:
#   bin/velmora
#   share/applications/velmora.desktop                 the menu's launcher
#   share/icons/hicolor/scalable/apps/velmora.svg       its icon
#   share/metainfo/game.velmora.velmora.metainfo.xml    the software centre's entry
#   share/doc/velmora/copyright                         the terms, in Debian's copyright format
#   share/velmora/fonts/                                copies of the fonts (component fonts)
set(VELMORA_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/icon/velmora.svg)
# One size serves the title bar and the task switcher alike; the window manager scales it.
set(VELMORA_WINDOW_ICON_SIZE 128)
set(VELMORA_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)

# The build tool (backends/tools: it is an SDL program of the build machine, as the backends are).
if(CMAKE_CROSSCOMPILING)
  # A build tool cannot run on the build machine here; the window keeps the default icon.
  file(WRITE ${VELMORA_ICON_SOURCE}
    "#include \"assets/icon/window_icon.hpp\"\n"
    "namespace vel::assets {\nconst int window_icon_size = 0;\nconst unsigned char window_icon_rgba[] = {0};\n}\n")
else()
  add_executable(velmora_rasterise_icon ${CMAKE_SOURCE_DIR}/backends/tools/rasterise_icon.cpp)
  target_link_libraries(velmora_rasterise_icon PRIVATE PkgConfig::SDL2)
  add_custom_command(
    OUTPUT ${VELMORA_ICON_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:velmora_rasterise_icon> ${VELMORA_ICON_SVG} ${VELMORA_WINDOW_ICON_SIZE} ${VELMORA_ICON_SOURCE}
    DEPENDS velmora_rasterise_icon ${VELMORA_ICON_SVG}
    COMMENT "Rasterising the window's icon"
    VERBATIM)
endif()
# A layer of its own (assets/icon), which the window's backend stands on.
add_library(velmora_icon STATIC ${VELMORA_ICON_SOURCE})
velmora_layer(velmora_icon FOLDERS assets/icon)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/velmora.desktop DESTINATION share/applications)
install(FILES ${VELMORA_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/game.velmora.velmora.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/velmora)
