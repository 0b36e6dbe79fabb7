/*
 * Decides what should happen to a co-installer list or a driver's ranking, without calling the
 * system itself. The plan functions take what was read, edit a parsed copy and return a change for
 * the caller to apply; a default-constructed change means keep.
 */
#include "coinstaller/ListUpdate.h"

#include "coinstaller/BoundedText.h"
#include "coinstaller/CoInstallerList.h"

namespace coinstaller
{

namespace
{
constexpr std::size_t maxEntryLength = 259;
constexpr std::string_view entryPointName = "ClassCoInstaller_Entry";

ListChange write (const CoInstallerList& list)
{
    ListChange change;
    change.bytes = list.toBytes();

    // A list too large for a value falls back to keep, with its bytes dropped.
    if (change.bytes.size() <= maxListBytes)
        change.action = ListChange::Action::write;
    else
        change.bytes.clear();

    return change;
}

bool readableList (const ListRead& read)
{
    // A missing value counts as an empty list, so the first registration can create it.
    return read.status == ListRead::Status::notFound
           || (read.status == ListRead::Status::found && read.isMultiString);
}
} // namespace

ListChange planRegistration (const ListRead& read, std::string_view entry)
{
    if (entry.empty() || !readableList (read))
        return {};

    auto list = CoInstallerList::parse (read.bytes.data(), read.bytes.size());

    if (list.contains (entry))
        return {};

    list.append (std::string (entry));
    return write (list);
}

ListChange planRemoval (const ListRead& read, std::string_view fileName)
{
    // Stricter than `planRegistration`, since a missing value has nothing to remove.
    if (fileName.empty() || read.status != ListRead::Status::found || !read.isMultiString)
        return {};

    auto list = CoInstallerList::parse (read.bytes.data(), read.bytes.size());

    if (list.removeFile (fileName) == 0)
        return {};

    if (list.isEmpty())
        return { ListChange::Action::remove, {} };

    return write (list);
}

std::string buildEntry (std::string_view ownFileName)
{
    if (ownFileName.empty())
        return {};

    // The comma and entry-point name take 23 characters, leaving 236 for the file name.
    BoundedText entry (maxEntryLength);
    entry.append (ownFileName).append (",").append (entryPointName);
    return entry.ok() ? entry.str() : std::string();
}

bool isClassIdentifier (const char* commandLine)
{
    if (commandLine == nullptr || commandLine[0] != '{')
        return false;

    // "{}" passes, as does text after the brace; "{abc" does not.
    for (auto* c = commandLine + 1; *c != 0; ++c)
        if (*c == '}')
            return true;

    return false;
}

DriverRanking rankForSelection (DriverRanking current, bool usesThisCoInstaller)
{
    if (usesThisCoInstaller)
        current.rank &= 0x7fffffffu;
    else
        current.flags |= badDriverFlag;

    return current;
}

} // namespace coinstaller
