#pragma once

#include "platform/Win32.h"

// The reasons for which a library's DllMain is called. The Windows stand-in has no loader
// notifications of its own, so it does not declare them; these are the documented values.
#ifndef DLL_PROCESS_ATTACH
    #define DLL_PROCESS_DETACH 0
    #define DLL_PROCESS_ATTACH 1
    #define DLL_THREAD_ATTACH 2
    #define DLL_THREAD_DETACH 3
#endif
