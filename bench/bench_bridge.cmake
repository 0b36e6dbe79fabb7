# The value bridge on the fake KS-MIDI port library of the synth link's tests; skipped when the
# tests, and with them that library, are not built.
if(TARGET fake_hidi)
    tarvell_add_benchmark(bench_bridge
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_bridge.cpp
        LIBRARIES tarvell_plugin tarvell_platform)
    target_include_directories(bench_bridge PRIVATE "${CMAKE_SOURCE_DIR}/tests/device")
    target_compile_definitions(bench_bridge PRIVATE FAKE_HIDI_PATH="$<TARGET_FILE:fake_hidi>")
    add_dependencies(bench_bridge fake_hidi)
endif()
