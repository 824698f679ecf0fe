# The demo game, built from its sources by the authoring tool. Its sounds are made at
# build time into a source tree inside the build directory, beside links to the scripts
# and pictures, so that the source tree never holds generated files.
file(GLOB_RECURSE ORVANTE_DEMO_SOURCES CONFIGURE_DEPENDS demo/*)
file(GLOB ORVANTE_DEMO_SCRIPTS CONFIGURE_DEPENDS demo/scripts/*.txt)
set(ORVANTE_DEMO_TREE ${CMAKE_BINARY_DIR}/demo-src)
set(ORVANTE_DEMO_SOUNDS_STAMP ${ORVANTE_DEMO_TREE}/.sounds-made)

file(MAKE_DIRECTORY ${ORVANTE_DEMO_TREE})
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/demo/scripts ${ORVANTE_DEMO_TREE}/scripts SYMBOLIC)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/demo/pictures ${ORVANTE_DEMO_TREE}/pictures SYMBOLIC)

find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_custom_command(
    OUTPUT ${ORVANTE_DEMO_SOUNDS_STAMP}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/demo/tools/make_sounds.py
            --scripts ${CMAKE_SOURCE_DIR}/demo/scripts ${ORVANTE_DEMO_TREE}
    COMMAND ${CMAKE_COMMAND} -E touch ${ORVANTE_DEMO_SOUNDS_STAMP}
    DEPENDS ${CMAKE_SOURCE_DIR}/demo/tools/make_sounds.py ${ORVANTE_DEMO_SCRIPTS}
    COMMENT "Making the demo's voices, effects and music")
else()
  message(WARNING "python3 not found: the demo game is built without sounds")
  add_custom_command(OUTPUT ${ORVANTE_DEMO_SOUNDS_STAMP} COMMAND ${CMAKE_COMMAND} -E touch ${ORVANTE_DEMO_SOUNDS_STAMP})
endif()

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt
  COMMAND orvante-tool build-game ${ORVANTE_DEMO_TREE} ${CMAKE_BINARY_DIR}/demo-game
  DEPENDS orvante-tool ${ORVANTE_DEMO_SOURCES} ${ORVANTE_DEMO_SOUNDS_STAMP}
  COMMENT "Building the demo game")
add_custom_target(demo-game ALL DEPENDS ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt)
