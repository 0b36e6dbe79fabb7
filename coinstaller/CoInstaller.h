#pragma once

// The library's exports, as device setup and the command-line runner for library entry points
// call them.

#include "platform/Win32.h"

#if defined(_WIN32)
    // Exported by name through the module-definition file, undecorated.
    #define QUORLAN_COINSTALLER_EXPORT extern "C"
#else
    #define QUORLAN_COINSTALLER_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

/** Keeps the library's own file name from loading to unloading; refuses to load when its path
    cannot be read whole.
*/
QUORLAN_COINSTALLER_EXPORT BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID reserved);

/** Acts on DIF_SELECTBESTCOMPATDRV only: when a compatible driver's INF names this library,
    every such driver keeps its flags and the top bit of its rank is cleared, and every other
    compatible driver is marked bad. Returns NO_ERROR for every function code.
*/
QUORLAN_COINSTALLER_EXPORT DWORD CALLBACK
ClassCoInstaller_Entry (DI_FUNCTION installFunction, HDEVINFO deviceInfoSet,
                        PSP_DEVINFO_DATA deviceInfoData, PCOINSTALLER_CONTEXT_DATA context);

/** Adds this library's entry to the co-installer list of the setup class named, in braces, by
    the command line.
*/
QUORLAN_COINSTALLER_EXPORT void CALLBACK ClassCoInstaller_Register (HWND window, HINSTANCE instance,
                                                                    LPSTR commandLine, int show);

/** Removes this library's entries from the class's co-installer list. */
QUORLAN_COINSTALLER_EXPORT void CALLBACK ClassCoInstaller_Unregister (HWND window,
                                                                      HINSTANCE instance,
                                                                      LPSTR commandLine, int show);

/** Removes the entries of the maker's older co-installer file from the class's list. */
QUORLAN_COINSTALLER_EXPORT void CALLBACK ClassCoInstaller_UnregisterOld (HWND window,
                                                                         HINSTANCE instance,
                                                                         LPSTR commandLine,
                                                                         int show);
