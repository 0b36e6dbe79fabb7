#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvell::platform::detail
{
/** The text of an INI or INF file as GetPrivateProfileStringA reads it: "[section]" lines,
    "key = value" lines, blank and ';' comment lines. Names compare without case, blanks around
    names and values are dropped, one pair of enclosing quotes is removed from a value, and the
    first of several equal sections or keys counts. Lines that are none of these are ignored. */
class IniText
{
public:
    explicit IniText (const std::string& text);

    std::optional<std::string> value (const std::string& section, const std::string& key) const;
    std::vector<std::string> sectionNames() const;
    /** The keys of the first section of that name (empty when there is none). */
    std::vector<std::string> keys (const std::string& section) const;

private:
    struct Entry
    {
        std::string key, value;
    };
    struct Section
    {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* find (const std::string& section) const;

    std::vector<Section> sections;
};
} // namespace tarvell::platform::detail
