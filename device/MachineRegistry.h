#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace quorlan
{
/** Which view of HKEY_LOCAL_MACHINE "Software" a 64-bit program reads: its own, or the one that
    32-bit installers write to. */
enum class RegistryView
{
    native,
    wow32
};

/** The REG_SZ value `valueName` of HKEY_LOCAL_MACHINE `keyPath`, read into a buffer of
    `maxBytes` bytes. Nothing when the key or value is missing, the value is of another type or
    longer than `maxBytes`, or it carries no terminator of its own (the registry does not promise
    one); text after an embedded terminator is not part of the value. Then `whyNot`, when given,
    receives one line that names the key or the value, what it holds, and the reason. */
std::optional<std::string> readMachineString (const char* keyPath, const char* valueName,
                                              RegistryView view, std::size_t maxBytes,
                                              std::string* whyNot = nullptr);

/** The value as reports name it: HKEY_LOCAL_MACHINE\key "value". */
std::string machineValueName (const char* keyPath, const char* valueName, RegistryView view);

/** A text in quotes for a report, every byte that is not printable written as \xHH. */
std::string quotedForReport (const std::string& text);

/** Whether a Windows path names its place without depending on the current drive or folder:
    "C:\dir" or "\\server\share", never "C:dir", "\dir" or "dir". */
bool isAbsoluteWindowsPath (const std::string& path);
} // namespace quorlan
