/*
 * Finds the KS-MIDI port library through a machine-wide registry value, loads it and hands out its
 * create and destroy functions. The path must be read and found absolute before loading, and the
 * exports and interface version must be right before the entries are returned. Each step that
 * fails writes one log line with its reason and gives an empty result. No connection is created
 * here; that is left to the holder of the entries.
 */
#include "device/HidiLibrary.h"

#include "device/MachineRegistry.h"
#include "platform/Win32.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace quorlan
{
namespace
{
constexpr const char* hidiKeyPath = "Software\\Quorlan\\Hidi";
constexpr const char* hidiLocationValue = "Location";
constexpr std::size_t locationBufferSize = 256;

template <typename Function>
Function bindExport (HMODULE library, const char* name)
{
    // GetProcAddress gives null for a name that is not exported, and the null is passed on for
    // bindHidiLibrary to test. Copying the bytes avoids a cast between unrelated function pointer
    // types, and the assertion guarantees that the sizes agree.
    const auto address = GetProcAddress (library, name);
    Function function = nullptr;
    static_assert (sizeof (address) == sizeof (function));
    std::memcpy (&function, &address, sizeof (function));
    return function;
}

/** The one debugger-output line of a library that is not bound. */
void reportNotBound (const std::string& what)
{
    juce::Logger::writeToLog ("KS-MIDI port library not bound: " + juce::String (what));
}

std::string describeLocation (const std::string& path)
{
    return machineValueName (hidiKeyPath, hidiLocationValue, RegistryView::native) + " = "
           + quotedForReport (path);
}
} // namespace

// Given a bare or relative name, LoadLibraryA would search several directories, and the file
// loaded could depend on the current one.
bool isAbsoluteLibraryPath (const std::string& path)
{
#if defined(_WIN32)
    return isAbsoluteWindowsPath (path);
#else
    return !path.empty() && path[0] == '/';
#endif
}

std::optional<std::string> readHidiLibraryLocation()
{
    std::string whyNot;
    auto path = readMachineString (hidiKeyPath, hidiLocationValue, RegistryView::native,
                                   locationBufferSize, &whyNot);
    if (!path)
    {
        reportNotBound (whyNot);
        return std::nullopt;
    }
    if (!isAbsoluteLibraryPath (*path))
    {
        reportNotBound (describeLocation (*path) + ": not an absolute path");
        return std::nullopt;
    }

    return path;
}

std::optional<HidiLibraryEntries> bindHidiLibrary()
{
    const auto path = readHidiLibraryLocation();
    // The reason has already been logged by readHidiLibraryLocation, so a second line is not
    // written.
    if (!path)
        return std::nullopt;

    SetLastError (ERROR_SUCCESS);
    const auto library = LoadLibraryA (path->c_str());
    if (library == nullptr)
    {
        // The code is fetched before any text is built, since later calls could overwrite the
        // thread's last error.
        const auto error = GetLastError();
        const auto reason = error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND
                                    || error == ERROR_PATH_NOT_FOUND
                                ? "not found"
                            : error == ERROR_BAD_EXE_FORMAT ? "not a library"
                                                            : "cannot be loaded";
        reportNotBound (describeLocation (*path) + ": " + reason + " (error "
                        + std::to_string (error) + ")");
        return std::nullopt;
    }

    const auto getVersion = bindExport<HIDIGetVersionFunction> (library, "HIDIGetVersion");
    HidiLibraryEntries entries;
    entries.path = *path;
    entries.create = bindExport<HIDICreateFunction> (library, "HIDICreate");
    entries.destroy = bindExport<HIDIDestroyFunction> (library, "HIDIDestroy");

    // Names the first missing export only. This test has to stay ahead of the version check, which
    // calls through getVersion.
    const char* missing = getVersion == nullptr        ? "HIDIGetVersion"
                          : entries.create == nullptr  ? "HIDICreate"
                          : entries.destroy == nullptr ? "HIDIDestroy"
                                                       : nullptr;
    if (missing != nullptr)
    {
        reportNotBound (describeLocation (*path) + ": the library does not export " + missing);
        return std::nullopt;
    }
    // The version must match exactly, newer ones being refused too, because the calls made through
    // the entries rely on that interface.
    if (const auto version = getVersion(); version != quorlanHidiInterfaceVersion)
    {
        reportNotBound (describeLocation (*path) + ": interface version " + std::to_string (version)
                        + ", not " + std::to_string (quorlanHidiInterfaceVersion));
        return std::nullopt;
    }

    return entries;
}

// For use when the library was bound but its create function returned null; the line has the same
// form as the binding failures.
void reportNullHidiConnection (const HidiLibraryEntries& library)
{
    reportNotBound (describeLocation (library.path) + ": HIDICreate gave no connection");
}
} // namespace quorlan
