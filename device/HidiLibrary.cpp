#include "device/HidiLibrary.h"

#include "device/MachineRegistry.h"
#include "platform/Win32.h"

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
    const auto address = GetProcAddress (library, name);
    Function function = nullptr;
    static_assert (sizeof (address) == sizeof (function));
    std::memcpy (&function, &address, sizeof (function));
    return function;
}
} // namespace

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
    auto path = readMachineString (hidiKeyPath, hidiLocationValue, RegistryView::native,
                                   locationBufferSize);
    if (!path || !isAbsoluteLibraryPath (*path))
        return std::nullopt;

    return path;
}

std::optional<HidiLibraryEntries> bindHidiLibrary()
{
    const auto path = readHidiLibraryLocation();
    if (!path)
        return std::nullopt;

    const auto library = LoadLibraryA (path->c_str());
    if (library == nullptr)
        return std::nullopt;

    const auto getVersion = bindExport<HIDIGetVersionFunction> (library, "HIDIGetVersion");
    HidiLibraryEntries entries;
    entries.create = bindExport<HIDICreateFunction> (library, "HIDICreate");
    entries.destroy = bindExport<HIDIDestroyFunction> (library, "HIDIDestroy");

    if (getVersion == nullptr || entries.create == nullptr || entries.destroy == nullptr
        || getVersion() != quorlanHidiInterfaceVersion)
        return std::nullopt;

    return entries;
}
} // namespace quorlan
