#include "device/MachineRegistry.h"

#include "platform/Win32.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace quorlan
{
std::optional<std::string> readMachineString (const char* keyPath, const char* valueName,
                                              RegistryView view, std::size_t maxBytes)
{
    REGSAM access = KEY_READ;
    if (view == RegistryView::wow32)
        access |= KEY_WOW64_32KEY;

    HKEY key = nullptr;
    if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, keyPath, 0, access, &key) != ERROR_SUCCESS)
        return std::nullopt;

    // One byte more than the registry may fill, so the buffer always ends in a terminator
    // whatever the value holds.
    std::vector<char> buffer (maxBytes + 1, 0);
    DWORD type = 0;
    auto size = static_cast<DWORD> (maxBytes);
    const auto result = RegQueryValueExA (key, valueName, nullptr, &type,
                                          reinterpret_cast<LPBYTE> (buffer.data()), &size);
    RegCloseKey (key);

    // A longer value fails with ERROR_MORE_DATA.
    if (result != ERROR_SUCCESS || type != REG_SZ || size == 0 || size > maxBytes
        || std::memchr (buffer.data(), 0, size) == nullptr)
        return std::nullopt;

    return std::string (buffer.data());
}

bool isAbsoluteWindowsPath (const std::string& path)
{
    const auto isSeparator = [] (char c) { return c == '\\' || c == '/'; };
    if (path.size() >= 3 && std::isalpha (static_cast<unsigned char> (path[0])) && path[1] == ':'
        && isSeparator (path[2]))
        return true;
    return path.size() >= 3 && isSeparator (path[0]) && isSeparator (path[1]);
}
} // namespace quorlan
