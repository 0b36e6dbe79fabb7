# JUCE's CMake package of the build machine, as the Windows builds use it: its module sources and
# its juceaide serve every target, but the package's own version file accepts only the build
# machine's pointer size, which would turn away the 32-bit tree. This folder stands in for the
# package's folder with a version file that does not ask.
file(GLOB tarvell_juce_packages /usr/lib/*/cmake/JUCE-7.0.5/JUCEConfig.cmake
                                /usr/lib/cmake/JUCE-7.0.5/JUCEConfig.cmake)
if(NOT tarvell_juce_packages)
    set(JUCE_FOUND FALSE)
    set(JUCE_NOT_FOUND_MESSAGE "JUCE 7.0.5 is not installed (juce-modules-source)")
    return()
endif()
list(GET tarvell_juce_packages 0 tarvell_juce_package)
include("${tarvell_juce_package}")
