# Third-party libraries, all from Debian packages (see ./vx setup).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Ogg Vorbis decoding from memory, and the converter for compressed WAV files.
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# The settings store's INI files.
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
# Layer movies: Ogg Theora video and the Vorbis stream beside it.
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET theoradec ogg vorbis)
# Window movies: any common file, demuxed and decoded by FFmpeg, scaled by libswscale.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

add_library(vx_deps INTERFACE)
target_link_libraries(vx_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::ZLIB PkgConfig::LZ4 PkgConfig::DEFLATE PkgConfig::PNG PkgConfig::WEBP PkgConfig::JPEG
  PkgConfig::FONTCONFIG PkgConfig::FREETYPE PkgConfig::IMGUI
  PkgConfig::VORBISFILE PkgConfig::SNDFILE PkgConfig::INIH PkgConfig::THEORADEC PkgConfig::FFMPEG)

# Dear ImGui's SDL2 backend is in Debian's library; its SDL_Renderer backend ships only
# as source with the package, so it is built here.
find_path(IMGUI_BACKENDS_INCLUDE imgui_impl_sdlrenderer.h PATHS /usr/include/imgui/backends REQUIRED)
find_file(IMGUI_SDLRENDERER_SOURCE imgui_impl_sdlrenderer.cpp
  PATHS /usr/share/doc/libimgui-dev/examples/backends REQUIRED NO_DEFAULT_PATH)
add_library(vx_imgui_sdlrenderer STATIC ${IMGUI_SDLRENDERER_SOURCE})
target_include_directories(vx_imgui_sdlrenderer SYSTEM PUBLIC ${IMGUI_BACKENDS_INCLUDE})
target_link_libraries(vx_imgui_sdlrenderer PUBLIC PkgConfig::IMGUI PkgConfig::SDL2)
target_compile_options(vx_imgui_sdlrenderer PRIVATE -w)
target_link_libraries(vx_deps INTERFACE vx_imgui_sdlrenderer)
