#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace coinstaller
{

/** The entries of one class's co-installer value (REG_MULTI_SZ): zero-terminated texts of the
    form "file name,entry point", the whole list closed by one more zero.
*/
class CoInstallerList
{
public:
    CoInstallerList() = default;

    /** Reads the entries out of a value's bytes, never looking past `size`. Empty texts are
        skipped, and a last text that lacks its zero (a value written by a careless tool) is
        kept whole rather than dropped, so rewriting the list loses nothing that was in it.
    */
    static CoInstallerList parse (const std::uint8_t* data, std::size_t size);

    const std::vector<std::string>& entries() const { return items; }
    bool isEmpty() const { return items.empty(); }

    /** True when an entry equals `entry` exactly (case included). */
    bool contains (std::string_view entry) const;

    void append (std::string entry);

    /** Drops every entry whose file-name part (the text before the first ",", or the whole
        entry when it has none) equals `fileName` without regard to ASCII case; the others keep
        their order. Returns how many entries were dropped.
    */
    std::size_t removeFile (std::string_view fileName);

    /** The value's bytes: each entry with its zero, then the closing zero. */
    std::vector<std::uint8_t> toBytes() const;

private:
    std::vector<std::string> items;
};

/** ASCII case-insensitive equality, as the file system compares file names. */
bool equalsIgnoringCase (std::string_view a, std::string_view b);

} // namespace coinstaller
