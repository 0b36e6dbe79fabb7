# The whole editor window headless on the port library and the simulated synthesizer.
if(TARGET QuorlanUsbHidi64 AND NOT WIN32)
    tarvell_add_benchmark(bench_gui
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_gui.cpp
        LIBRARIES tarvell_plugin tarvell_platform tarvell_platform_juce)
    add_dependencies(bench_gui QuorlanUsbHidi64)
    target_compile_definitions(bench_gui PRIVATE
        TARVELL_HIDI_LIBRARY="$<TARGET_FILE:QuorlanUsbHidi64>")
endif()
