# ccache makes repeated builds of the JUCE modules cheap. Paths are made relative to the source
# tree so that several checkouts of the project share the cache.
find_program(TARVELL_CCACHE ccache)
if(TARVELL_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(launcher "${CMAKE_COMMAND};-E;env;CCACHE_BASEDIR=${CMAKE_SOURCE_DIR};CCACHE_NOHASHDIR=1;${TARVELL_CCACHE}")
    set(CMAKE_C_COMPILER_LAUNCHER "${launcher}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${launcher}")
endif()
