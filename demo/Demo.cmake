# The demo game, built from its sources by the authoring tool. Its pictures, sounds and
# plain files are made at build time into a source tree inside the build directory,
# beside a link to the scripts, so that the source tree never holds generated files.
file(GLOB ORVANTE_DEMO_SCRIPTS CONFIGURE_DEPENDS demo/scripts/*.txt)
file(GLOB ORVANTE_DEMO_PICTURE_TOOLS CONFIGURE_DEPENDS demo/tools/make_pictures.py demo/tools/picture_*.py)
set(ORVANTE_DEMO_TREE ${CMAKE_BINARY_DIR}/demo-src)
set(ORVANTE_DEMO_SOUNDS_STAMP ${ORVANTE_DEMO_TREE}/.sounds-made)
set(ORVANTE_DEMO_PICTURES_STAMP ${ORVANTE_DEMO_TREE}/.pictures-made)

file(MAKE_DIRECTORY ${ORVANTE_DEMO_TREE})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/demo/scripts ${ORVANTE_DEMO_TREE}/scripts SYMBOLIC)
# Older build trees linked the pictures from the source tree; they are drawn here now.
if(IS_SYMLINK ${ORVANTE_DEMO_TREE}/pictures)
  file(REMOVE ${ORVANTE_DEMO_TREE}/pictures)
endif()

find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "python3 is needed to draw the demo game's pictures")
endif()
add_custom_command(
  OUTPUT ${ORVANTE_DEMO_PICTURES_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/demo/tools/make_pictures.py ${ORVANTE_DEMO_TREE}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVANTE_DEMO_PICTURES_STAMP}
  DEPENDS ${ORVANTE_DEMO_PICTURE_TOOLS}
  COMMENT "Drawing the demo's pictures")
add_custom_command(
  OUTPUT ${ORVANTE_DEMO_SOUNDS_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/demo/tools/make_sounds.py
          --scripts ${CMAKE_SOURCE_DIR}/demo/scripts ${ORVANTE_DEMO_TREE}
  COMMAND ${CMAKE_COMMAND} -E touch ${ORVANTE_DEMO_SOUNDS_STAMP}
  DEPENDS ${CMAKE_SOURCE_DIR}/demo/tools/make_sounds.py ${ORVANTE_DEMO_SCRIPTS}
  COMMENT "Making the demo's voices, effects and music")

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt
  COMMAND orvante-tool build-game ${ORVANTE_DEMO_TREE} ${CMAKE_BINARY_DIR}/demo-game
  DEPENDS orvante-tool ${ORVANTE_DEMO_SCRIPTS} ${ORVANTE_DEMO_PICTURES_STAMP} ${ORVANTE_DEMO_SOUNDS_STAMP}
  COMMENT "Building the demo game")
add_custom_target(demo-game ALL DEPENDS ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt)
