# The Debian package: `cpack -G DEB` in a build tree (./build.sh package does it). Its
# shared-library dependencies are found by dpkg-shlibdeps from what the programs link;
# the fonts the engine draws its text with are named here, as no library pulls them in.
include(GNUInstallDirs)

set(ORVANTE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvante)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/desktop/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/changelog
  COMMENT "Compressing the changelog")
add_custom_target(package-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${ORVANTE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvante)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvante developers <developers@orvante.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "visual-novel engine with a short demo story")
# The lines below the summary; CPack indents them and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvante plays visual-novel games: backgrounds and standing characters in
an 800x600 picture, screen transitions, a typewriter message window with
Japanese text, voices, effects and music, choices and saved games.

The package holds the player (orvante), the authoring tool that builds a
game's archives from ordinary files (orvante-tool) and a short original
demo story, which the player opens when no game is named.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian's games section is for programs in /usr/games; an engine and its tool in
# /usr/bin are filed with the other programs.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
