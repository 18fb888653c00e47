# The Debian package: `cpack -G DEB` in a build folder writes velmora_<version>_<arch>.deb.
# It holds everything `cmake --install` puts under the prefix /usr except the copies of the
# fonts (install component "fonts"): the package depends on Debian's font packages instead,
# and the game finds their files where those packages put them (backends/raster/ttf_metrics.cpp).
# The libraries' dependencies (the SDL2 family, the C++ runtime) come from dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "The VELMORA developers")
set(CPACK_PACKAGE_CONTACT "The VELMORA developers <feedback@velmora.game>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger arcade game: stop the bar at the target")
set(CPACK_PACKAGE_DESCRIPTION [=[
Each turn a bar of random width fills without showing how far it has come:
press STOP when it should have reached the target number. Exact stops score
most, and every miss eats into your energy. Classic mode, a campaign with
boss fights, and twelve colour schemes to earn.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Everything but the component "fonts"; an install() without COMPONENT is "Unspecified".
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};velmora;Unspecified;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://velmora.game)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-league-spartan, fonts-open-sans")
# The extras' links and the feedback mail open through xdg-open (SDL_OpenURL): without it the
# game plays on, and its links do nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
