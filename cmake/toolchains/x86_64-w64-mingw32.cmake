# 64-bit Windows with mingw-w64 (posix thread model, static run-time): the editor, the 64-bit
# port library and the co-installer.
set(TARVELL_MINGW_PROCESSOR x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake")
