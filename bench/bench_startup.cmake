# Start-up of the editor beside a bare JUCE standalone built from the same JUCE library and
# options: bench_startup starts both in turn on a virtual X server (tools/test.d/91-startup-benchmark.sh).
if(TARGET TarvellEditor AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    tarvell_add_standalone(BareStandalone PRODUCT_NAME "Bare Standalone" PLUGIN_CODE Tvbr)
    target_sources(BareStandalone PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/startup/BareStandalone.cpp)

    find_package(X11 REQUIRED)
    add_executable(bench_startup ${CMAKE_CURRENT_SOURCE_DIR}/startup/StartupBench.cpp)
    target_link_libraries(bench_startup PRIVATE X11::X11)
    tarvell_warnings(bench_startup)
endif()
