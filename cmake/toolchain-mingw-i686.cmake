# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686). The compiler's
# default target has no SSE2, which leaves the compositor's fills and copies scalar, so every file
# is built for SSE2 with SSE arithmetic.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZERPO_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZERPO_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZERPO_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${ZERPO_MINGW_TRIPLE}-windres)

set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

set(CMAKE_FIND_ROOT_PATH /usr/${ZERPO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
