# The windowed platform and the player program.
if(ORVANTE_SDL)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
  file(GLOB ORVANTE_SDL_SOURCES CONFIGURE_DEPENDS platform/sdl/*.cpp)
  # Debian ships ImGui's SDL backends as sources only; they are built here as they stand.
  set(ORVANTE_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
  set(ORVANTE_IMGUI_BACKEND_SOURCES
      ${ORVANTE_IMGUI_BACKENDS}/imgui_impl_sdl.cpp
      ${ORVANTE_IMGUI_BACKENDS}/imgui_impl_sdlrenderer.cpp)
  set_source_files_properties(${ORVANTE_IMGUI_BACKEND_SOURCES} PROPERTIES COMPILE_OPTIONS "-w")
  add_library(orvante_sdl STATIC ${ORVANTE_SDL_SOURCES} ${ORVANTE_IMGUI_BACKEND_SOURCES})
  target_include_directories(orvante_sdl PRIVATE /usr/include/imgui /usr/include/imgui/backends)
  target_link_libraries(orvante_sdl PUBLIC orvante_core PkgConfig::SDL2 PkgConfig::IMGUI)
  target_compile_definitions(orvante_sdl PUBLIC ORVANTE_HAVE_SDL=1)
  add_executable(orvante engine/main.cpp)
  target_link_libraries(orvante PRIVATE orvante_sdl orvante_core CLI11::CLI11)
else()
  add_executable(orvante engine/main.cpp)
  target_link_libraries(orvante PRIVATE orvante_core CLI11::CLI11)
endif()
