if(TARVELL_BUILD_TESTS)
    enable_testing()
    include(GoogleTest)
    find_package(GTest CONFIG REQUIRED)
endif()

if(TARVELL_BUILD_BENCH)
    find_package(benchmark CONFIG REQUIRED)
endif()

# Folder where screenshot tests put their PNG files for a person to look at.
set(TARVELL_SCREENSHOT_DIR "${CMAKE_BINARY_DIR}/screenshots")

# tarvell_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [GUI] [LABELS <labels...>])
# One GoogleTest executable per area. GUI suites get a main that holds one JUCE GUI initialiser
# for the whole run; the others use GoogleTest's own main.
# Suites labelled "sanitize" also run in the ASan/UBSan and TSan builds of tools/test.d/.
function(tarvell_add_test name)
    cmake_parse_arguments(arg "GUI" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    if(TARVELL_SANITIZER_SUBSET AND NOT "sanitize" IN_LIST arg_LABELS)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY TARVELL_TESTS ${name})
    add_executable(${name} ${arg_SOURCES})
    tarvell_warnings(${name})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest GTest::gmock)
    if(arg_GUI)
        target_link_libraries(${name} PRIVATE tarvell_test_gui_main)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_compile_definitions(${name} PRIVATE
        TARVELL_SCREENSHOT_DIR="${TARVELL_SCREENSHOT_DIR}"
        TARVELL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60)
    # The discovered tests get their labels from a script run after discovery: the PROPERTIES
    # option of gtest_discover_tests passes only the first label of a list.
    set(label_script "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${label_script}"
        "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${arg_LABELS}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${label_script}")
endfunction()

# tarvell_add_benchmark(<name> SOURCES <files...> LIBRARIES <targets...>)
function(tarvell_add_benchmark name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    tarvell_warnings(${name})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} benchmark::benchmark)
    set_property(GLOBAL APPEND PROPERTY TARVELL_BENCHMARKS ${name})
endfunction()

# tarvell_add_fuzzer(<name> SOURCES <files...> LIBRARIES <targets...>)
# A libFuzzer program, in builds configured with TARVELL_FUZZ (clang only); tools/fuzz-run.sh
# builds and runs one.
function(tarvell_add_fuzzer name)
    if(NOT TARVELL_FUZZ)
        return()
    endif()
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    tarvell_warnings(${name})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# tarvell_add_e2e_test(<name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>])
# A GUI suite of the headless processor and editor on the real KS-MIDI port library and the
# simulated synthesizer, with the fixtures of tests/e2e (LibraryFixture.h) and tests/plugin
# (BridgeFixture, ShellFixture). Skipped where the port library or the fake library is not built
# (Windows, the fuzz build); the fake library's target may be defined after the caller's folder.
function(tarvell_add_e2e_test name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    if(WIN32 OR TARVELL_FUZZ OR NOT TARGET QuorlanUsbHidi64)
        return()
    endif()
    tarvell_add_test(${name} GUI
        SOURCES
            ${CMAKE_SOURCE_DIR}/tests/plugin/BridgeFixture.cpp
            ${CMAKE_SOURCE_DIR}/tests/plugin/ShellFixture.cpp
            ${arg_SOURCES}
        LIBRARIES ${arg_LIBRARIES} tarvell_plugin tarvell_platform tarvell_platform_juce
                  tarvell_test_support
        LABELS e2e ${arg_LABELS})
    if(NOT TARGET ${name})
        return()
    endif()
    target_include_directories(${name} PRIVATE
        "${CMAKE_SOURCE_DIR}/tests/plugin" "${CMAKE_SOURCE_DIR}/tests/device"
        "${CMAKE_SOURCE_DIR}/tests/e2e")
    add_dependencies(${name} QuorlanUsbHidi64)
    target_compile_definitions(${name} PRIVATE
        TARVELL_HIDI_LIBRARY="$<TARGET_FILE:QuorlanUsbHidi64>"
        FAKE_HIDI_PATH="$<TARGET_FILE:fake_hidi>")
endfunction()
