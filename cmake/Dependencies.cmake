# Third-party libraries, all from Debian packages (see ./vx setup).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
# Ogg Vorbis decoding from memory, and the converter for compressed WAV files.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)

add_library(vx_deps INTERFACE)
target_link_libraries(vx_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::ZLIB PkgConfig::LZ4 PkgConfig::PNG PkgConfig::WEBP PkgConfig::JPEG
  PkgConfig::VORBISFILE PkgConfig::SNDFILE)
