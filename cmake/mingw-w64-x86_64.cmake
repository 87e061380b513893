# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads flavour:
# std::thread and friends need it). Used for Qt's own cross build and for
# Sorvelo's Windows build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SORVELO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${SORVELO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SORVELO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${SORVELO_MINGW_TRIPLET}-windres)
set(CMAKE_OBJDUMP      ${SORVELO_MINGW_TRIPLET}-objdump)

# Look for libraries and headers only in the MinGW sysroot (and in whatever the
# caller adds to CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH, such as the cross Qt);
# programs are the build machine's own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${SORVELO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
