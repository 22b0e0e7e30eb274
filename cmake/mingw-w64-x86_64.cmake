# Cross-compiling for 64-bit Windows with the MinGW-w64 toolchain, posix thread model
# (Debian: g++-mingw-w64-x86-64-posix). Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOVEL_MINGW_PREFIX x86_64-w64-mingw32)
find_program(CMAKE_CXX_COMPILER NAMES ${TOVEL_MINGW_PREFIX}-g++-posix ${TOVEL_MINGW_PREFIX}-g++ REQUIRED)
# The C compiler builds the endgame-table prober from its C source.
find_program(CMAKE_C_COMPILER NAMES ${TOVEL_MINGW_PREFIX}-gcc-posix ${TOVEL_MINGW_PREFIX}-gcc)
find_program(CMAKE_RC_COMPILER NAMES ${TOVEL_MINGW_PREFIX}-windres)
find_program(CMAKE_AR NAMES ${TOVEL_MINGW_PREFIX}-gcc-ar-posix ${TOVEL_MINGW_PREFIX}-ar)
find_program(CMAKE_RANLIB NAMES ${TOVEL_MINGW_PREFIX}-gcc-ranlib-posix ${TOVEL_MINGW_PREFIX}-ranlib)

set(CMAKE_FIND_ROOT_PATH /usr/${TOVEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
