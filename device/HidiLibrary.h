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
};

/** The library path from HKEY_LOCAL_MACHINE "Software\Quorlan\Hidi", value "Location": only a
    terminated REG_SZ value that holds an absolute path, since a relative one would be looked up
    along the loader's search path. */
std::optional<std::string> readHidiLibraryLocation();

/** Whether a library path names its file without depending on the current drive or folder. */
bool isAbsoluteLibraryPath (const std::string& path);

/** Loads the library named in the registry (it is never unloaded) and binds its three exports;
    nothing when the path, the library, an export or the interface version is unusable. */
std::optional<HidiLibraryEntries> bindHidiLibrary();
} // namespace quorlan
