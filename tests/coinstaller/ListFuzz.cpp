// libFuzzer target over the co-installer's readers of outside bytes: the input is taken as a
// class's registry value (read from a buffer of exactly its size) and as an INF value. Whatever
// the bytes, registering keeps every entry and adds only its own, and unregistering drops only
// this file's entries.

#include "coinstaller/CoInstallerList.h"
#include "coinstaller/InfMatch.h"
#include "coinstaller/ListUpdate.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace coinstaller;

namespace
{
const std::string ownName = "QuorlanUsbMidiCoinstaller.dll";
const std::string ownEntry = ownName + ",ClassCoInstaller_Entry";

void require (bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> entriesOf (const std::vector<std::uint8_t>& bytes)
{
    return CoInstallerList::parse (bytes.data(), bytes.size()).entries();
}

bool isOwn (const std::string& entry)
{
    return equalsIgnoringCase (std::string_view (entry).substr (0, entry.find (',')), ownName);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const ListRead read{ ListRead::Status::found, true,
                         std::vector<std::uint8_t> (data, data + size) };
    const auto list = CoInstallerList::parse (read.bytes.data(), read.bytes.size());

    for (const auto& entry : list.entries())
        require (!entry.empty() && entry.find ('\0') == std::string::npos);
    require (entriesOf (list.toBytes()) == list.entries());

    const auto registered = planRegistration (read, ownEntry);
    if (list.contains (ownEntry))
    {
        require (registered.action == ListChange::Action::keep);
    }
    else
    {
        auto expected = list.entries();
        expected.push_back (ownEntry);
        require (registered.action == ListChange::Action::write);
        require (entriesOf (registered.bytes) == expected);
    }

    const auto removed = planRemoval (read, ownName);
    std::vector<std::string> others;
    for (const auto& entry : list.entries())
        if (!isOwn (entry))
            others.push_back (entry);

    if (others.size() == list.entries().size())
        require (removed.action == ListChange::Action::keep);
    else if (others.empty())
        require (removed.action == ListChange::Action::remove);
    else
        require (removed.action == ListChange::Action::write
                 && entriesOf (removed.bytes) == others);

    // An INF value that names this file holds its name somewhere.
    const std::string text (reinterpret_cast<const char*> (data), size);
    if (infValueNamesFile (text, ownName, (size & 1) != 0))
    {
        std::string lower;
        for (char c : text)
            lower += (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
        require (lower.find ("quorlanusbmidicoinstaller.dll") != std::string::npos);
    }

    return 0;
}
