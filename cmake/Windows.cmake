# The Windows build: the same sources cross-built with the mingw-w64 toolchain files in
# cmake/toolchains/, its test programs run under wine. Nothing here applies to other builds.
#
#   cmake -S . -B build/windows-x86_64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
if(NOT WIN32)
    return()
endif()
if(NOT MINGW)
    message(FATAL_ERROR "The Windows build is made with the toolchain files in cmake/toolchains/")
endif()

set(TARVELL_WINDEPS_DIR "${CMAKE_BINARY_DIR}/windeps" CACHE PATH
    "Where the libraries cross-built by tools/windeps/build.sh are kept")
set(TARVELL_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix" CACHE PATH
    "The throwaway wine prefix in which the Windows test programs run")

set(tarvell_windeps_prefix "${TARVELL_WINDEPS_DIR}/${CMAKE_SYSTEM_PROCESSOR}")
set(tarvell_windeps_parts)
if(TARVELL_BUILD_TESTS)
    list(APPEND tarvell_windeps_parts gtest)
endif()
if(TARVELL_BUILD_APP)
    list(APPEND tarvell_windeps_parts images)
endif()
if(tarvell_windeps_parts)
    execute_process(
        COMMAND "${CMAKE_SOURCE_DIR}/tools/windeps/build.sh" ${CMAKE_SYSTEM_PROCESSOR}
                "${tarvell_windeps_prefix}" "${CMAKE_TOOLCHAIN_FILE}" ${tarvell_windeps_parts}
        RESULT_VARIABLE tarvell_windeps_result)
    if(NOT tarvell_windeps_result EQUAL 0)
        message(FATAL_ERROR "tools/windeps/build.sh failed")
    endif()
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${tarvell_windeps_prefix}")

# Debian's JUCE leaves out its bundled image libraries; JUCE's loaders use these instead.
if(TARVELL_BUILD_APP)
    add_library(tarvell_windows_image_libraries INTERFACE)
    target_include_directories(tarvell_windows_image_libraries SYSTEM INTERFACE
        "${tarvell_windeps_prefix}/include")
    target_link_libraries(tarvell_windows_image_libraries INTERFACE
        "${tarvell_windeps_prefix}/lib/libpng16.a"
        "${tarvell_windeps_prefix}/lib/libjpeg.a"
        # The static archive: the import library beside it would make zlib1.dll a dependency.
        "/usr/${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32/lib/libz.a")
    target_link_libraries(tarvell_juce PUBLIC tarvell_windows_image_libraries)
endif()

# Test programs, and the discovery of the tests inside them, run under wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/tools/windeps/wine-run.sh;${TARVELL_WINE_PREFIX}")
