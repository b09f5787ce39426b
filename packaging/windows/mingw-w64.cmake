# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The posix-thread
# compilers: the win32-thread ones have no std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
include(${CMAKE_CURRENT_LIST_DIR}/hardening.cmake)
# Qt, SDL2 and mpg123 for Windows, as scripts/lib/windows-deps builds them: a list of prefixes.
set(TRIMORA_WINDOWS_DEPS "" CACHE STRING
    "Where scripts/lib/windows-deps installed Qt, SDL2 and mpg123 for Windows (a list of folders)")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${TRIMORA_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's tools (moc, rcc) are the build machine's own, the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
# The Windows folder ships Qt's platform, JPEG and style plugins, named by
# their targets; Qt 6.8's find_package leaves plugin targets out unless asked.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION OFF)
