#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace coinstaller
{

/** What reading a class's co-installer value gave. */
struct ListRead
{
    enum class Status
    {
        found,    // the value exists; `bytes` holds all of it
        notFound, // the class has no value yet
        failed    // any other error: the list is unknown and must not be rewritten
    };

    Status status = Status::failed;
    bool isMultiString = false; // the value's type is REG_MULTI_SZ
    std::vector<std::uint8_t> bytes;
};

/** What to do to the value after registering or unregistering. */
struct ListChange
{
    enum class Action
    {
        keep,  // leave the value as it is
        write, // write `bytes` as REG_MULTI_SZ
        remove // delete the value
    };

    Action action = Action::keep;
    std::vector<std::uint8_t> bytes;
};

/** The largest value the registry interface can take (its size is a 32-bit count). */
constexpr std::uint64_t maxListBytes = 0xffffffffu;

/** Appends `entry` to the list read, unless it is already there (exact text), the list could
    not be read, the value is not a list, or the result would not fit into a value.
*/
ListChange planRegistration (const ListRead& read, std::string_view entry);

/** Drops the entries of `fileName` (see CoInstallerList::removeFile); deletes the value when
    nothing is left and keeps it untouched when nothing matched or it could not be read.
*/
ListChange planRemoval (const ListRead& read, std::string_view fileName);

/** This library's entry: file name + "," + the entry-point name, at most 259 characters
    (a MAX_PATH buffer with its zero). Empty when the name is unknown or the entry would not fit.
*/
std::string buildEntry (std::string_view ownFileName);

/** The registration exports take a setup class identifier in braces: the text must begin with
    '{' and hold a '}' after it. The whole text, anything after the '}' included, names the value.
*/
bool isClassIdentifier (const char* commandLine);

/** The driver-install parameters that matter to the selection of the best compatible driver. */
struct DriverRanking
{
    std::uint32_t rank = 0;
    std::uint32_t flags = 0;
};

constexpr std::uint32_t badDriverFlag = 0x00000800; // DNF_BAD_DRIVER

/** A driver that uses this co-installer keeps its flags and gets the top bit of its rank
    cleared (a lower rank wins); every other compatible driver is marked bad.
*/
DriverRanking rankForSelection (DriverRanking current, bool usesThisCoInstaller);

} // namespace coinstaller
