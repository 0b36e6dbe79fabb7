# 32-bit Windows with mingw-w64 (posix thread model, static run-time): the 32-bit port library.
set(TARVELL_MINGW_PROCESSOR i686)
include("${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake")
