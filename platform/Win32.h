#pragma once

// The one header through which system code reaches Windows. On Windows it includes the
// platform's own headers; elsewhere the project's stand-in, which declares the same names with
// the same signatures, sizes and error behaviour, so that one source compiles both ways.
//
// The stand-in's process-wide state (registry store, device tree, windows, handles) lives in the
// shared library of the CMake target `tarvell_platform`; link that target.

#if defined(_WIN32)

    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #ifndef WIN32_LEAN_AND_MEAN
        #define WIN32_LEAN_AND_MEAN
    #endif

    #include <windows.h>

    #include <dbt.h>
    #include <ks.h>
    #include <ksmedia.h>
    #include <mmsystem.h>
    #include <setupapi.h>
    #include <shellapi.h>
    #include <winioctl.h>

#else

    #include "platform/standin/WinKernel.h"
    #include "platform/standin/WinKs.h"
    #include "platform/standin/WinSetupApi.h"
    #include "platform/standin/WinTypes.h"
    #include "platform/standin/WinUser.h"

#endif
