/*
 * Turns the bytes of a multi-string registry value into separate entries and back. `parse` builds
 * the list, the editing methods work on `items` in order, and `toBytes` writes it out with fresh
 * terminators. Empty texts are lost on the way, so the bytes written can differ from those read
 * even without an edit.
 */
#include "coinstaller/CoInstallerList.h"

#include <algorithm>

namespace coinstaller
{

namespace
{
char lowerAscii (char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char> (c - 'A' + 'a') : c;
}
} // namespace

bool equalsIgnoringCase (std::string_view a, std::string_view b)
{
    // The sizes are compared first because `std::equal` takes the second range's length on trust.
    return a.size() == b.size()
           && std::equal (a.begin(), a.end(), b.begin(),
                          [] (char x, char y) { return lowerAscii (x) == lowerAscii (y); });
}

CoInstallerList CoInstallerList::parse (const std::uint8_t* data, std::size_t size)
{
    CoInstallerList list;

    if (data == nullptr)
        return list;

    std::size_t start = 0;

    // Runs one step past the last byte so that the end closes a text just as a zero does. The five
    // bytes "a,b", 0, "c" give "a,b" at i = 3 and "c" at i = 5. Testing `i == size` first keeps
    // `data[size]` unread.
    for (std::size_t i = 0; i <= size; ++i)
    {
        if (i == size || data[i] == 0)
        {
            if (i > start)
                list.items.emplace_back (reinterpret_cast<const char*> (data + start), i - start);

            start = i + 1;
        }
    }

    return list;
}

bool CoInstallerList::contains (std::string_view entry) const
{
    return std::find (items.begin(), items.end(), entry) != items.end();
}

void CoInstallerList::append (std::string entry)
{
    items.push_back (std::move (entry));
}

std::size_t CoInstallerList::removeFile (std::string_view fileName)
{
    const auto before = items.size();

    items.erase (std::remove_if (items.begin(), items.end(),
                                 [fileName] (const std::string& entry)
                                 {
                                     const std::string_view text (entry);
                                     return equalsIgnoringCase (text.substr (0, text.find (',')),
                                                                fileName);
                                 }),
                 items.end());

    return before - items.size();
}

std::vector<std::uint8_t> CoInstallerList::toBytes() const
{
    std::vector<std::uint8_t> bytes;

    for (const auto& entry : items)
    {
        bytes.insert (bytes.end(), entry.begin(), entry.end());
        bytes.push_back (0);
    }

    // An empty list becomes this single zero.
    bytes.push_back (0);
    return bytes;
}

} // namespace coinstaller
