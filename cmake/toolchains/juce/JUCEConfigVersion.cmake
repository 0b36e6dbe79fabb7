# See JUCEConfig.cmake beside this file: version 7.0.5 exactly, whatever the pointer size.
set(PACKAGE_VERSION 7.0.5)
if(PACKAGE_FIND_VERSION VERSION_EQUAL PACKAGE_VERSION)
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
    set(PACKAGE_VERSION_EXACT TRUE)
else()
    set(PACKAGE_VERSION_COMPATIBLE FALSE)
endif()
