#include "device/HidiLibrary.h"

#include "platform/Win32.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

namespace quorlan
{
namespace
{
constexpr const char* hidiKeyPath = "Software\\Quorlan\\Hidi";
constexpr const char* hidiLocationValue = "Location";
constexpr DWORD locationBufferSize = 256;
// At most this much of an overlong value is quoted in its report.
constexpr DWORD longestQuotedValue = 4096;

template <typename Function>
Function bindExport (HMODULE library, const char* name)
{
    const auto address = GetProcAddress (library, name);
    Function function = nullptr;
    static_assert (sizeof (address) == sizeof (function));
    std::memcpy (&function, &address, sizeof (function));
    return function;
}

std::string typeName (DWORD type)
{
    static const char* const names[] = { "REG_NONE",
                                         "REG_SZ",
                                         "REG_EXPAND_SZ",
                                         "REG_BINARY",
                                         "REG_DWORD",
                                         "REG_DWORD_BIG_ENDIAN",
                                         "REG_LINK",
                                         "REG_MULTI_SZ",
                                         "REG_RESOURCE_LIST",
                                         "REG_FULL_RESOURCE_DESCRIPTOR",
                                         "REG_RESOURCE_REQUIREMENTS_LIST",
                                         "REG_QWORD" };
    if (type < std::size (names))
        return names[type];
    return "type " + std::to_string (type);
}

/** The value as a quoted text with every byte that is not printable written as \xHH. */
std::string quoted (const char* bytes, std::size_t size)
{
    std::string text = "\"";
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char> (bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\')
        {
            text += static_cast<char> (c);
            continue;
        }
        char escaped[8];
        std::snprintf (escaped, sizeof (escaped), "\\x%02x", c);
        text += escaped;
    }
    return text + "\"";
}

std::string locationName()
{
    return std::string ("HKEY_LOCAL_MACHINE\\") + hidiKeyPath + " \"" + hidiLocationValue + "\"";
}

/** The one debugger-output line of a library that is not bound. */
void reportNotBound (const std::string& what)
{
    juce::Logger::writeToLog ("KS-MIDI port library not bound: " + juce::String (what));
}

/** The whole of a value that did not fit the location buffer, for its report. */
std::string readLongValue (HKEY key, DWORD size)
{
    std::vector<char> buffer (std::min (size, longestQuotedValue));
    auto got = static_cast<DWORD> (buffer.size());
    const auto result = RegQueryValueExA (key, hidiLocationValue, nullptr, nullptr,
                                          reinterpret_cast<LPBYTE> (buffer.data()), &got);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA)
        got = std::min (got, static_cast<DWORD> (buffer.size()));
    else
        got = 0;
    auto text = std::string (buffer.data(), got);
    if (const auto end = text.find ('\0'); end != std::string::npos)
        text.resize (end);
    return quoted (text.data(), text.size()) + (size > got ? "..." : "");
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
    {
        reportNotBound (std::string ("HKEY_LOCAL_MACHINE\\") + hidiKeyPath
                        + ": the key does not exist");
        return std::nullopt;
    }

    char buffer[locationBufferSize] = {};
    DWORD type = 0;
    DWORD size = locationBufferSize;
    const auto result = RegQueryValueExA (key, hidiLocationValue, nullptr, &type,
                                          reinterpret_cast<LPBYTE> (buffer), &size);
    const auto longValue =
        result == ERROR_MORE_DATA && type == REG_SZ ? readLongValue (key, size) : std::string();
    RegCloseKey (key);

    // A longer value fails with ERROR_MORE_DATA; the registry does not promise a terminator, so
    // only a value that carries its own is read as text.
    if (result == ERROR_FILE_NOT_FOUND)
    {
        reportNotBound (locationName() + ": the value does not exist");
        return std::nullopt;
    }
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
    {
        reportNotBound (locationName() + ": cannot be read (error " + std::to_string (result)
                        + ")");
        return std::nullopt;
    }
    if (type != REG_SZ)
    {
        reportNotBound (locationName() + ": a value of type " + typeName (type)
                        + ", not a text (REG_SZ)");
        return std::nullopt;
    }
    if (result == ERROR_MORE_DATA || size > locationBufferSize)
    {
        reportNotBound (locationName() + " = " + longValue + ": " + std::to_string (size)
                        + " bytes, longer than the " + std::to_string (locationBufferSize)
                        + " that a location may take with its terminating zero");
        return std::nullopt;
    }
    if (size == 0 || std::memchr (buffer, 0, size) == nullptr)
    {
        reportNotBound (locationName() + " = " + quoted (buffer, size)
                        + ": a text without its terminating zero");
        return std::nullopt;
    }

    std::string path (buffer);
    if (!isAbsoluteLibraryPath (path))
    {
        reportNotBound (locationName() + " = " + quoted (path.data(), path.size())
                        + ": not an absolute path");
        return std::nullopt;
    }

    return path;
}

std::optional<HidiLibraryEntries> bindHidiLibrary()
{
    const auto path = readHidiLibraryLocation();
    if (!path)
        return std::nullopt;
    const auto named = locationName() + " = " + quoted (path->data(), path->size());

    SetLastError (ERROR_SUCCESS);
    const auto library = LoadLibraryA (path->c_str());
    if (library == nullptr)
    {
        const auto error = GetLastError();
        const auto reason = error == ERROR_MOD_NOT_FOUND || error == ERROR_FILE_NOT_FOUND
                                    || error == ERROR_PATH_NOT_FOUND
                                ? "not found"
                            : error == ERROR_BAD_EXE_FORMAT ? "not a library"
                                                            : "cannot be loaded";
        reportNotBound (named + ": " + reason + " (error " + std::to_string (error) + ")");
        return std::nullopt;
    }

    const auto getVersion = bindExport<HIDIGetVersionFunction> (library, "HIDIGetVersion");
    HidiLibraryEntries entries;
    entries.path = *path;
    entries.create = bindExport<HIDICreateFunction> (library, "HIDICreate");
    entries.destroy = bindExport<HIDIDestroyFunction> (library, "HIDIDestroy");

    const char* missing = getVersion == nullptr        ? "HIDIGetVersion"
                          : entries.create == nullptr  ? "HIDICreate"
                          : entries.destroy == nullptr ? "HIDIDestroy"
                                                       : nullptr;
    if (missing != nullptr)
    {
        reportNotBound (named + ": the library does not export " + missing);
        return std::nullopt;
    }
    if (const auto version = getVersion(); version != quorlanHidiInterfaceVersion)
    {
        reportNotBound (named + ": interface version " + std::to_string (version) + ", not "
                        + std::to_string (quorlanHidiInterfaceVersion));
        return std::nullopt;
    }

    return entries;
}

void reportNullHidiConnection (const HidiLibraryEntries& library)
{
    reportNotBound (locationName() + " = " + quoted (library.path.data(), library.path.size())
                    + ": HIDICreate gave no connection");
}
} // namespace quorlan
