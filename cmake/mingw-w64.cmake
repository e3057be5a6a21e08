# Cross-compiling for Windows on x86-64 with Debian's MinGW-w64 (the posix
# thread model, so std::thread and std::mutex work).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ONDRA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ONDRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ONDRA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ONDRA_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW sysroot and the folder the
# Windows builds of our dependencies are installed in (ONDRA_WINDOWS_PREFIX,
# see scripts/windows-deps.sh), never from the build machine's own folders.
set(CMAKE_FIND_ROOT_PATH /usr/${ONDRA_MINGW_TRIPLET})
if(ONDRA_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${ONDRA_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
