# Install rules: the two programs, the demo game beside them in share/orvante/, the
# desktop entry with its icon, and man pages made from the programs' own --help.
include(GNUInstallDirs)
# Folders made by the install are 0755 whatever the umask, as a package's must be.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS orvante orvante-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only what build-game wrote: a demo that was played in the build tree also holds the
# player's saves and progress, which belong to no installation.
install(DIRECTORY ${CMAKE_BINARY_DIR}/demo-game/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orvante/demo-game
  PATTERN save EXCLUDE PATTERN save0.dat EXCLUDE PATTERN kaiso.dat EXCLUDE PATTERN "*.tmp-*" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/orvante.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is drawn by code at every size the desktop picks from.
set(ORVANTE_ICON_SIZES 32 48 64 128 256)
set(ORVANTE_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(ORVANTE_ICONS)
foreach(size ${ORVANTE_ICON_SIZES})
  list(APPEND ORVANTE_ICONS ${ORVANTE_ICON_DIR}/${size}/orvante.png)
  install(FILES ${ORVANTE_ICON_DIR}/${size}/orvante.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(
  OUTPUT ${ORVANTE_ICONS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/desktop/make_icon.py ${ORVANTE_ICON_DIR} ${ORVANTE_ICON_SIZES}
  DEPENDS ${CMAKE_SOURCE_DIR}/desktop/make_icon.py
  COMMENT "Drawing the icon")
add_custom_target(icons ALL DEPENDS ${ORVANTE_ICONS})

# Man pages, compressed as Debian keeps them. Without help2man the programs are installed
# without their pages.
find_program(ORVANTE_HELP2MAN help2man)
if(ORVANTE_HELP2MAN)
  set(ORVANTE_MAN_DIR ${CMAKE_BINARY_DIR}/man)
  file(MAKE_DIRECTORY ${ORVANTE_MAN_DIR})
  set(orvante_MAN_NAME "play a visual-novel game")
  set(orvante-tool_MAN_NAME "build and inspect the archives of a visual-novel game")
  set(ORVANTE_MAN_PAGES)
  foreach(program orvante orvante-tool)
    set(page ${ORVANTE_MAN_DIR}/${program}.1)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
              ${ORVANTE_HELP2MAN} --no-info --no-discard-stderr --section 1
              --name "${${program}_MAN_NAME}"
              --include ${CMAKE_SOURCE_DIR}/desktop/${program}.h2m
              --output ${page} $<TARGET_FILE:${program}>
      COMMAND gzip -9nf ${page}
      DEPENDS ${program} ${CMAKE_SOURCE_DIR}/desktop/${program}.h2m
      COMMENT "Writing the man page of ${program}")
    list(APPEND ORVANTE_MAN_PAGES ${page}.gz)
  endforeach()
  add_custom_target(man-pages ALL DEPENDS ${ORVANTE_MAN_PAGES})
  install(FILES ${ORVANTE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "help2man not found: the programs are installed without man pages")
endif()
