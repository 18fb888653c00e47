# The game's version is the VERSION of project() in the top CMakeLists.txt and nowhere else.
# This writes it into a header that any part of the game can include:
#   #include "version.hpp"    vel::version ("1.0.20"), vel::version_text ("v 1.0.20")
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.hpp.in ${CMAKE_BINARY_DIR}/generated/version.hpp @ONLY)
add_library(velmora_version INTERFACE)
target_include_directories(velmora_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(velmora_engine PUBLIC velmora_version)
