# JUCE comes from the system package and is compiled exactly once, into `tarvell_juce`. Every
# target of the project (the editor, the tests, the benchmarks) links that one library, so all
# translation units see the same JUCE configuration.
find_package(JUCE 7.0.5 CONFIG REQUIRED)

add_library(tarvell_juce STATIC)

target_link_libraries(tarvell_juce
    PRIVATE
        juce::juce_core
        juce::juce_events
        juce::juce_data_structures
        juce::juce_graphics
        juce::juce_gui_basics
        juce::juce_gui_extra
        juce::juce_audio_basics
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_audio_utils
    PUBLIC
        juce::juce_recommended_config_flags)

target_compile_definitions(tarvell_juce
    PUBLIC
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
        JUCE_VST3_CAN_REPLACE_VST2=0
        JucePlugin_Build_Standalone=1
        JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=0)

# The module targets are linked privately (their sources must compile here only); their include
# folders and definitions are passed on to everything that links this library.
target_include_directories(tarvell_juce
    INTERFACE $<TARGET_PROPERTY:tarvell_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tarvell_juce
    INTERFACE $<TARGET_PROPERTY:tarvell_juce,COMPILE_DEFINITIONS>)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # Debian's JUCE uses the system libpng and libjpeg.
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(tarvell_juce PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
endif()

set_target_properties(tarvell_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# tarvell_add_standalone(<target> PRODUCT_NAME <name> PLUGIN_CODE <code>)
# A JUCE standalone plug-in with the editor's plug-in options, on the JUCE library above: the
# editor itself and the bare program that its start-up is measured against.
function(tarvell_add_standalone target)
    cmake_parse_arguments(arg "" "PRODUCT_NAME;PLUGIN_CODE" "" ${ARGN})
    juce_add_plugin(${target}
        PRODUCT_NAME "${arg_PRODUCT_NAME}"
        PLUGIN_NAME "${arg_PRODUCT_NAME}"
        COMPANY_NAME "Quorlan"
        PLUGIN_MANUFACTURER_CODE Qrln
        PLUGIN_CODE ${arg_PLUGIN_CODE}
        FORMATS Standalone
        IS_SYNTH FALSE
        NEEDS_MIDI_INPUT TRUE
        NEEDS_MIDI_OUTPUT TRUE
        IS_MIDI_EFFECT FALSE
        EDITOR_WANTS_KEYBOARD_FOCUS FALSE
        COPY_PLUGIN_AFTER_BUILD FALSE)
    target_link_libraries(${target} PRIVATE tarvell_juce)
    tarvell_warnings(${target})
endfunction()
