# Finds every library through its CMake package or CMake's own find module (which asks
# pkg-config), each at the oldest version the code is written for, and names all the missing
# ones at once instead of stopping at the first.
set(qv_missing "")

macro(qv_require package version purpose)
  find_package(${package} ${version} ${ARGN} QUIET)
  if(NOT ${package}_FOUND)
    list(APPEND qv_missing "${package} ${version} or newer (${purpose})")
  endif()
endmacro()

if(WIN32)
  # Windows: nothing but the system's own libraries, through MinGW-w64's import libraries, and
  # GoogleTest built from its source package by the same compiler.
  find_package(Threads REQUIRED)
  # The GL headers include windows.h unless these two are defined; with them, the shared code
  # that draws never sees windows.h's macros (near, far, min, max and the rest).
  add_library(OpenGL::GL INTERFACE IMPORTED)
  set_target_properties(OpenGL::GL PROPERTIES
    INTERFACE_LINK_LIBRARIES opengl32
    INTERFACE_COMPILE_DEFINITIONS "APIENTRY=__stdcall;WINGDIAPI=__declspec(dllimport)")
  # Every program is linked whole: the C and C++ runtimes and the threads library inside the
  # executable, so that it needs no DLL beyond those every Windows has.
  add_link_options(-static)
  # The programs the build runs (the song's composer) and the tests run under Wine in a prefix of
  # the build's own, made once: a fresh one takes seconds.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(QV_WINEPREFIX ${PROJECT_BINARY_DIR}/wine-prefix CACHE PATH
        "Wine prefix of the programs the build and its tests run")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env QV_WINEPREFIX=${QV_WINEPREFIX} ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  if(QV_BUILD_TESTS)
    set(QV_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
    if(EXISTS ${QV_GOOGLETEST_SOURCE}/CMakeLists.txt)
      set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
      set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
      add_subdirectory(${QV_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    else()
      list(APPEND qv_missing "GoogleTest's sources in ${QV_GOOGLETEST_SOURCE} (tests, or "
                             "configure with -DQV_BUILD_TESTS=OFF)")
    endif()
  endif()
else()
  qv_require(OpenGL "" "the show's drawing and the headless display" COMPONENTS OpenGL EGL)
  qv_require(SDL2 2.0.9 "window, input, audio device and time-critical audio thread" CONFIG)
  qv_require(Freetype 2.6 "text rasteriser")
  qv_require(Fontconfig 2.10 "font lookup")
  qv_require(PNG 1.6 "--frames")
  find_package(Threads REQUIRED)
  if(QV_BUILD_TESTS)
    qv_require(GTest 1.10 "tests, or configure with -DQV_BUILD_TESTS=OFF")
  endif()
  if(QV_BUILD_BENCH)
    qv_require(benchmark 1.5 "benchmarks, or configure with -DQV_BUILD_BENCH=OFF")
  endif()
endif()

if(qv_missing)
  list(JOIN qv_missing "\n  " missing_text)
  message(FATAL_ERROR
    "These libraries were not found:\n  ${missing_text}\n"
    "scripts/install-deps.sh installs them on Debian, Ubuntu, Fedora and Arch Linux; "
    "README.md lists them for other systems.")
endif()
