# The port library as the editor uses it, against the simulated synthesizer of the stand-in.
if(TARGET QuorlanUsbHidi64 AND NOT WIN32)
    tarvell_add_benchmark(bench_ports
        SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_ports.cpp
        LIBRARIES tarvell_plugin tarvell_platform tarvell_platform_juce)
    add_dependencies(bench_ports QuorlanUsbHidi64)
    target_compile_definitions(bench_ports PRIVATE
        TARVELL_HIDI_LIBRARY="$<TARGET_FILE:QuorlanUsbHidi64>")
endif()
