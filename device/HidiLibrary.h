#pragma once

#include "hidi/QuorlanHiddenMIDI.h"

#include <optional>
#include <string>

namespace quorlan
{
/** The two entries of a bound KS-MIDI port library. */
struct HidiLibraryEntries
{
    HIDICreateFunction create = nullptr;
    HIDIDestroyFunction destroy = nullptr;
    /** Where the library was loaded from. */
    std::string path;
};

/** The library path from HKEY_LOCAL_MACHINE "Software\Quorlan\Hidi", value "Location": only a
    terminated REG_SZ value that holds an absolute path, since a relative one would be looked up
    along the loader's search path. Nothing otherwise, with one debugger-output line naming the
    value and why it is not used. */
std::optional<std::string> readHidiLibraryLocation();

/** Whether a library path names its file without depending on the current drive or folder. */
bool isAbsoluteLibraryPath (const std::string& path);

/** Loads the library named in the registry (it is never unloaded) and binds its three exports;
    nothing when the path, the library, an export or the interface version is unusable, with one
    debugger-output line that names the value and the reason. */
std::optional<HidiLibraryEntries> bindHidiLibrary();

/** The debugger-output line of a bound library whose HIDICreate gave no connection. */
void reportNullHidiConnection (const HidiLibraryEntries& library);
} // namespace quorlan
