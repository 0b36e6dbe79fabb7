# Sanitizers apply to everything, JUCE included, so that instrumented and uninstrumented code
# never mix (ThreadSanitizer reports false races otherwise).
if(WITH_ASAN)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
if(WITH_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
