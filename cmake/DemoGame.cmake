# The bundled demo game. Once the script compiler exists it compiles games/demo
# into build/games/demo at build time; until then the player runs its built-in
# spine demo when the directory holds no compiled data.
set(VX_DEMO_DIR ${CMAKE_BINARY_DIR}/games/demo)
