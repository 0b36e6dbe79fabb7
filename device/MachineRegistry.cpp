/*
 * Reads a text value from HKEY_LOCAL_MACHINE and words a one-line reason for each refusal.
 * readMachineString queries once into a buffer of limited size, then judges the result in a fixed
 * order: query error, type, length, terminator. The helpers name the key and quote the value for
 * that line, and a second, capped query fetches the start of an overlong text.
 * isAbsoluteWindowsPath looks at the text alone and does not touch the disk.
 */
#include "device/MachineRegistry.h"

#include "platform/Win32.h"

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
// At most this much of an overlong value is quoted in its report.
constexpr DWORD longestQuotedValue = 4096;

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

std::string keyName (const char* keyPath, RegistryView view)
{
    return std::string ("HKEY_LOCAL_MACHINE\\") + keyPath
           + (view == RegistryView::wow32 ? " (32-bit view)" : "");
}

/** The beginning of a value that did not fit, for its report. */
std::string readLongValue (HKEY key, const char* valueName, DWORD size)
{
    std::vector<char> buffer (std::min (size, longestQuotedValue));
    auto got = static_cast<DWORD> (buffer.size());
    const auto result = RegQueryValueExA (key, valueName, nullptr, nullptr,
                                          reinterpret_cast<LPBYTE> (buffer.data()), &got);
    // With ERROR_MORE_DATA the count comes back as the size needed, not the size of the buffer, so
    // it is cut to the buffer: 10000 becomes 4096. After any other failure nothing is quoted.
    got = result == ERROR_SUCCESS || result == ERROR_MORE_DATA
              ? std::min (got, static_cast<DWORD> (buffer.size()))
              : 0;
    std::string text (buffer.data(), got);
    if (const auto end = text.find ('\0'); end != std::string::npos)
        text.resize (end);
    // The dots depend on the bytes fetched, not on the text left after the cut at its first zero.
    return quotedForReport (text) + (size > got ? "..." : "");
}
} // namespace

std::string machineValueName (const char* keyPath, const char* valueName, RegistryView view)
{
    return keyName (keyPath, view) + " \"" + valueName + "\"";
}

std::string quotedForReport (const std::string& text)
{
    std::string result = "\"";
    for (const auto c : text)
    {
        // Where char is signed, a byte such as 0xE9 is negative and would print as \xffffffe9; as
        // unsigned char it gives \xe9, which fits the eight-byte buffer. Quotes and backslashes
        // are escaped too, so a quote inside the text cannot pass for the closing one.
        const auto byte = static_cast<unsigned char> (c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
        {
            result += c;
            continue;
        }
        char escaped[8];
        std::snprintf (escaped, sizeof (escaped), "\\x%02x", byte);
        result += escaped;
    }
    return result + "\"";
}

std::optional<std::string> readMachineString (const char* keyPath, const char* valueName,
                                              RegistryView view, std::size_t maxBytes,
                                              std::string* whyNot)
{
    // Writes whyNot on failure only; after a successful read the caller's string still holds its
    // earlier content.
    const auto refuse = [whyNot] (std::string reason) -> std::optional<std::string>
    {
        if (whyNot != nullptr)
            *whyNot = std::move (reason);
        return std::nullopt;
    };

    REGSAM access = KEY_READ;
    if (view == RegistryView::wow32)
        access |= KEY_WOW64_32KEY;

    HKEY key = nullptr;
    if (RegOpenKeyExA (HKEY_LOCAL_MACHINE, keyPath, 0, access, &key) != ERROR_SUCCESS)
        return refuse (keyName (keyPath, view) + ": the key does not exist");

    // One byte more than the registry may fill, so the buffer always ends in a terminator
    // whatever the value holds.
    std::vector<char> buffer (maxBytes + 1, 0);
    DWORD type = 0;
    // Goes in as the room offered and comes out as the value's length. With maxBytes 256 the
    // buffer has 257 bytes: a value of 256 bytes is accepted, one of 257 is refused.
    auto size = static_cast<DWORD> (maxBytes);
    const auto result = RegQueryValueExA (key, valueName, nullptr, &type,
                                          reinterpret_cast<LPBYTE> (buffer.data()), &size);
    // Runs before the key is closed, since it queries again through the same handle, and only when
    // a report is wanted.
    const auto longValue = result == ERROR_MORE_DATA && type == REG_SZ && whyNot != nullptr
                               ? readLongValue (key, valueName, size)
                               : std::string();
    RegCloseKey (key);

    const auto name = machineValueName (keyPath, valueName, view);
    if (result == ERROR_FILE_NOT_FOUND)
        return refuse (name + ": the value does not exist");
    // ERROR_MORE_DATA passes here so that an overlong value of another type is reported for its
    // type, not its length.
    if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA)
        return refuse (name + ": cannot be read (error " + std::to_string (result) + ")");
    if (type != REG_SZ)
        return refuse (name + ": a value of type " + typeName (type) + ", not a text (REG_SZ)");
    // A longer value fails with ERROR_MORE_DATA.
    if (result == ERROR_MORE_DATA || size > maxBytes)
        return refuse (name + " = " + longValue + ": " + std::to_string (size)
                       + " bytes, more than the " + std::to_string (maxBytes)
                       + " that are read, terminating zero included");
    // Searches only the bytes the value filled; the buffer's own spare zero would otherwise hide a
    // missing terminator.
    if (size == 0 || std::memchr (buffer.data(), 0, size) == nullptr)
        return refuse (name + " = " + quotedForReport (std::string (buffer.data(), size))
                       + ": a text without its terminating zero");

    // Stops at the first zero. A value holding just its terminator gives an empty string, not
    // nothing.
    return std::string (buffer.data());
}

bool isAbsoluteWindowsPath (const std::string& path)
{
    const auto isSeparator = [] (char c) { return c == '\\' || c == '/'; };
    // The third character decides: "C:\" passes, while "C:dir" depends on the drive's current
    // folder and fails.
    if (path.size() >= 3 && std::isalpha (static_cast<unsigned char> (path[0])) && path[1] == ':'
        && isSeparator (path[2]))
        return true;
    return path.size() >= 3 && isSeparator (path[0]) && isSeparator (path[1]);
}
} // namespace quorlan
