option(WITH_ASAN "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(WITH_TSAN "Build with ThreadSanitizer" OFF)
option(TARVELL_BUILD_TESTS "Build the GoogleTest suites" ON)
option(TARVELL_BUILD_BENCH "Build the Google Benchmark programs" ON)
option(TARVELL_BUILD_APP "Build the standalone editor" ON)

# Sanitizer builds build only the suites labelled for them; this keeps those extra builds short.
option(TARVELL_SANITIZER_SUBSET "Build only the areas that run under the sanitizers" OFF)

if(WITH_ASAN AND WITH_TSAN)
    message(FATAL_ERROR "WITH_ASAN and WITH_TSAN cannot be combined")
endif()
