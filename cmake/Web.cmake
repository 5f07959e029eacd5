# The browser build: emscripten over the libraries tools/build-web built into
# GLOBELLE_WEB_DEPS (tools/build-web configures build-web/ with it). The
# desktop build only uses this file to leave the browser's backends out.
option(GLOBELLE_WEB "Build for the browser with emscripten (see tools/build-web)" OFF)

# Backends that exist twice, one for the desktop and one for the browser: the
# engine's layer takes every file of its folder, and the build leaves out the
# other platform's. Paths are relative to the top of the tree.
set(GLOBELLE_DESKTOP_ONLY_SOURCES
  engine/net/HttpTransport.cpp        # libcurl
  engine/sdk/FfmpegVideoPlayer.cpp    # the FFmpeg libraries
  engine/sdk/FfmpegLibraries.cpp      # opened with dlopen
  engine/time/FrameLoop.cpp           # a loop of its own, paced by a sleep
  engine/prefs/DataFolder.cpp         # a folder on the disk
  engine/core/Threads.cpp             # threads of its own
  engine/render/GpuDevice.cpp         # a device node in /dev/dri
)
set(GLOBELLE_WEB_ONLY_SOURCES
  engine/net/HttpTransportWeb.cpp     # the browser's fetch
  engine/time/FrameLoopWeb.cpp        # the browser's animation frames
  engine/prefs/DataFolderWeb.cpp      # the data folder in IndexedDB
  engine/core/ThreadsWeb.cpp          # the page's one thread
  engine/render/GpuDeviceWeb.cpp      # always the browser's WebGL
  engine/sdk/NoVideoPlayer.cpp        # no FFmpeg: GIF house ads only
)

# Runs once every folder has made its targets: marks the other platform's
# backends as not to be compiled.
function(globelle_choose_backends)
  if(GLOBELLE_WEB)
    set(left_out ${GLOBELLE_DESKTOP_ONLY_SOURCES})
  else()
    set(left_out ${GLOBELLE_WEB_ONLY_SOURCES})
  endif()
  foreach(file ${left_out})
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX REPLACE "/.*" "" layer ${folder})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${file} AND TARGET ${layer})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} TARGET_DIRECTORY ${layer}
                                  PROPERTIES HEADER_FILE_ONLY ON)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL globelle_choose_backends)

if(NOT GLOBELLE_WEB)
  return()
endif()

if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "GLOBELLE_WEB needs emscripten's toolchain: configure with tools/build-web")
endif()
set(GLOBELLE_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where tools/build-web installed the browser's libraries")
if(NOT EXISTS ${GLOBELLE_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "no browser libraries in ${GLOBELLE_WEB_DEPS}: run tools/build-web")
endif()

# The libraries (and nlohmann's JSON) are found in the prefix tools/build-web
# installed them to, through their pkg-config and CMake files.
list(APPEND CMAKE_FIND_ROOT_PATH ${GLOBELLE_WEB_DEPS})
list(APPEND CMAKE_PREFIX_PATH ${GLOBELLE_WEB_DEPS})
set(ENV{PKG_CONFIG_LIBDIR} "${GLOBELLE_WEB_DEPS}/lib/pkgconfig:${GLOBELLE_WEB_DEPS}/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_EXECUTABLE pkg-config CACHE FILEPATH "pkg-config, reading the browser's libraries")

# The browser build has no tests, benchmarks or fuzz targets of its own yet.
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(GLOBELLE_BENCHMARKS OFF CACHE BOOL "" FORCE)

# The C++ library emscripten ships (libc++ 13) lacks <coroutine>, std::bit_cast
# and the floating-point std::from_chars; these headers add them in front of
# its own, for this build only.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
# clang 14 finds the routines' types through std::experimental and says so
# at every routine; that is the intended path here.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emscripten leaves exceptions uncaught unless told; the game's error
# boundaries catch them (a fault in one component must not end the game).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# One thread: the settings' and the analytics' writers write in place (threads
# in a browser need cross-origin isolation and every library rebuilt for them).
add_link_options(
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -lidbfs.js
  # Debian's emcc fails writing the page at -O2 while it minifies the HTML.
  -sMINIFY_HTML=0
  # SDL's audio needs two of emscripten's functions that Debian's emcc leaves
  # out ("autoResumeAudioContext is not defined"); a file, since make would
  # mangle their "$".
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\"]"
  # The page: a canvas filling the window, and a loading screen while the
  # assets arrive.
  --shell-file ${CMAKE_SOURCE_DIR}/cmake/web/shell.html)
set(CMAKE_EXECUTABLE_SUFFIX ".html")
# The page, its script and its wasm at the top of build-web/, where tools/serve-web serves them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
