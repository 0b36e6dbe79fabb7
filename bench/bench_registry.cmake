# The stand-in's registry store, read as the editor reads it at its first registry call.
if(NOT WIN32)
    tarvell_add_benchmark(bench_registry
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_registry.cpp
        LIBRARIES tarvell_platform)
endif()
