# The bundled demo game: games/demo is compiled at build time by the freshly built
# vxtool into build/games/demo, which is what the player runs by default. Its sounds
# are synthesised there by vxdemosounds.
set(VX_DEMO_DIR ${CMAKE_BINARY_DIR}/games/demo)
file(GLOB_RECURSE VX_DEMO_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/games/demo/*)
add_custom_command(
  OUTPUT ${VX_DEMO_DIR}/vxbin/vxt.vbn
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VX_DEMO_DIR}
  COMMAND vxtool compile ${CMAKE_SOURCE_DIR}/games/demo -o ${VX_DEMO_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_DEMO_DIR}/sound
  COMMAND vxdemosounds ${VX_DEMO_DIR}/sound
  DEPENDS vxtool vxdemosounds ${VX_DEMO_SOURCES}
  COMMENT "Compiling the demo game"
  VERBATIM)
add_custom_target(demo_game ALL DEPENDS ${VX_DEMO_DIR}/vxbin/vxt.vbn)
