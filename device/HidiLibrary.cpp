#include "device/HidiLibrary.h"

#include "platform/Win32.h"

#include <cctype>
#include <cstring>

namespace quorlan
{
namespace
{
constexpr const char* hidiKeyPath = "Software\\Quorlan\\Hidi";
constexpr const char* hidiLocationValue = "Location";
constexpr DWORD locationBufferSize = 256;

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
    // "C:\dir\lib.dll" or "\\server\share\lib.dll"; "C:lib.dll" and "\lib.dll" depend on the
    // current folder or drive.
    const auto isSeparator = [] (char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && std::isalpha (static_cast<unsigned char> (path[0])) && path[1] == ':'
        && isSeparator (path[2]))
        return true;
    return path.size() >= 3 && isSeparator (path[0]) && isSeparator (path[1]);
#else
    return !path.empty() && path[0] == '/';
#endif
}

std::optional<std::string> readHidiLibraryLocation()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, hidiKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;

    char buffer[locationBufferSize] = {};
    DWORD type = 0;
    DWORD size = locationBufferSize;
    const auto result = RegQueryValueExA (key, hidiLocationValue, nullptr, &type,
                                          reinterpret_cast<LPBYTE> (buffer), &size);
    RegCloseKey (key);

    // A longer value fails with ERROR_MORE_DATA; the registry does not promise a terminator, so
    // only a value that carries its own is read as text.
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0 || size > locationBufferSize
        || std::memchr (buffer, 0, size) == nullptr)
        return std::nullopt;

    std::string path (buffer);
    if (!isAbsoluteLibraryPath (path))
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
