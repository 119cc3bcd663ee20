# The browser build: the same sources compiled by emscripten against the libraries scripts/web-deps
# builds (their prefix is in CMAKE_PREFIX_PATH), with emscripten's own OpenGL ES, OpenAL (Web Audio)
# and file system. scripts/web configures it; the desktop build never includes this file.
#
# SWERVE_WEB_INCLUDE is a folder of header-only libraries copied from the build machine (the JSON
# library, libcurl's declarations), since the system's include folder cannot be searched whole when
# compiling for another machine.

function(swerve_web_interface name)
  cmake_parse_arguments(arg "" "" "INCLUDE;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(arg_INCLUDE)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDE}")
  endif()
  if(arg_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${arg_LINK}")
  endif()
endfunction()

find_package(SDL2 CONFIG REQUIRED)
# SDL2_image decodes PNG with its own built-in decoder there, but its package file asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
# Only the static libraries are built; the desktop names them without the suffix.
swerve_web_interface(SDL2_image::SDL2_image LINK SDL2_image::SDL2_image-static)
swerve_web_interface(SDL2_ttf::SDL2_ttf LINK SDL2_ttf::SDL2_ttf-static)
find_package(box2d CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Static, libsndfile needs its codecs' libraries named after it.
foreach(codec FLAC vorbisenc vorbisfile vorbis opus ogg)
  find_library(SWERVE_WEB_${codec} ${codec} REQUIRED)
  set_property(TARGET PkgConfig::SNDFILE APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${SWERVE_WEB_${codec}})
endforeach()


# Found by the desktop build as packages; in the browser they are emscripten's or the prefix's.
swerve_web_interface(nlohmann_json::nlohmann_json INCLUDE ${SWERVE_WEB_INCLUDE})
swerve_web_interface(CURL::libcurl INCLUDE ${SWERVE_WEB_INCLUDE})
swerve_web_interface(OpenAL::OpenAL LINK "-lopenal")
find_library(SWERVE_WEB_SQLITE sqlite3 REQUIRED)
find_path(SWERVE_WEB_SQLITE_INCLUDE sqlite3.h REQUIRED)
swerve_web_interface(SQLite::SQLite3 INCLUDE ${SWERVE_WEB_SQLITE_INCLUDE} LINK ${SWERVE_WEB_SQLITE})

# The standard header names emscripten's C++ library still lacks.
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
# Those coroutines are the experimental ones underneath, which the compiler says at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/swerve_web_compat.hpp")

# Exceptions are how a bad data file stops the game; emscripten leaves them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The page, its script and its assets, put together once the game's targets exist.
function(swerve_web_page)
  set(out ${CMAKE_BINARY_DIR}/page)
  # SDL_image is linked in: a page loads no libraries of its own at run time. (The browser's host,
  # beside the SDL one it drives, is the swerve_browser layer: src/CMakeLists.txt.)
  target_link_libraries(swerve_sdl PRIVATE SDL2_image::SDL2_image)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  target_link_options(swerve PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency]
    -sENVIRONMENT=web -sEXIT_RUNTIME=0
    "--preload-file=${PROJECT_SOURCE_DIR}/assets@/assets" "--preload-file=${font}@${font}"
    "--pre-js=${PROJECT_SOURCE_DIR}/web/pre.js")
  set_target_properties(swerve PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${out})
  set_property(TARGET swerve APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
endfunction()
