# Shared part of the mingw-w64 toolchain files: set TARVELL_MINGW_PROCESSOR (x86_64 or i686) and
# include this file.
#
# The posix thread model gives the C++ standard library its threads (std::thread, std::mutex)
# through winpthreads. Every program and library is linked with -static, so the GCC run-time,
# the C++ standard library and winpthreads are inside the binary and only system DLLs are
# imported.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TARVELL_MINGW_PROCESSOR})
set(TARVELL_MINGW_TRIPLE ${TARVELL_MINGW_PROCESSOR}-w64-mingw32)

set(CMAKE_C_COMPILER ${TARVELL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARVELL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TARVELL_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVELL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Large translation units (JUCE's modules) exceed the default object format's section limit.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")

# Release builds at -O2 rather than CMake's -O3: JUCE's modules build in far less time, and
# nothing here gains from the rest.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# JUCE's CMake package and its juceaide belong to the build machine; the package search above is
# limited to the target's folders, so point at it directly (through juce/, which lets the 32-bit
# tree use it too).
set(JUCE_DIR "${CMAKE_CURRENT_LIST_DIR}/juce" CACHE PATH "JUCE's CMake package (build machine)")
