# Every dependency is a Debian package found here; nothing is vendored.
# test.sh installs the packages named in cmake/packages.txt before configuring.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
# Reads JSON documents straight into records (engine/core/JsonStreamReader).
find_package(simdjson REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(glm REQUIRED)
find_package(TinyGLTF REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# Pictures: libpng and libjpeg-turbo decode what comes from outside and
# write PNG; stb's resizer scales decoded pictures down.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
# Test-only: encoders that make the audio fixtures the decoder tests read
# (libvorbis-dev ships vorbisenc; libmp3lame-dev has no pkg-config file).
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY mp3lame REQUIRED)
add_library(Lame::Lame UNKNOWN IMPORTED)
set_target_properties(Lame::Lame PROPERTIES IMPORTED_LOCATION "${LAME_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${LAME_INCLUDE_DIR}")
# The sample backend: its accounts in SQLite; espeak-ng is the speech program it runs;
# zlib unpacks gzip request bodies; libmicrohttpd is its HTTP server.
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)

# SDL2 and libcurl are opened while the program runs, by their stable
# library names (engine/core/SharedLibrary), so a run that opens no window or
# sends no request does not map them and the dozens of libraries they link.
# Only their headers are used at build time; the libraries must be present
# at run time, which these checks make sure of on the build machine.
set(VELMORA_SDL2_SONAME libSDL2-2.0.so.0)
set(VELMORA_CURL_SONAME libcurl.so.4)
find_library(VELMORA_SDL2_RUNTIME NAMES ${VELMORA_SDL2_SONAME} REQUIRED)
find_library(VELMORA_CURL_RUNTIME NAMES ${VELMORA_CURL_SONAME} REQUIRED)
add_library(velmora_sdl2_headers INTERFACE)
target_include_directories(velmora_sdl2_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
add_library(velmora_curl_headers INTERFACE)
target_include_directories(velmora_curl_headers SYSTEM INTERFACE
  $<TARGET_PROPERTY:CURL::libcurl,INTERFACE_INCLUDE_DIRECTORIES>)
