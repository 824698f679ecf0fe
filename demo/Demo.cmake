# The demo game, built from its sources by the authoring tool.
file(GLOB_RECURSE ORVANTE_DEMO_SOURCES CONFIGURE_DEPENDS demo/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt
  COMMAND orvante-tool build-game ${CMAKE_SOURCE_DIR}/demo ${CMAKE_BINARY_DIR}/demo-game
  DEPENDS orvante-tool ${ORVANTE_DEMO_SOURCES}
  COMMENT "Building the demo game")
add_custom_target(demo-game ALL DEPENDS ${CMAKE_BINARY_DIR}/demo-game/qv_data.kvt)

