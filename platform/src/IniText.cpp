/*
 * Parses INI text once, in the constructor, into an ordered list of sections with their entries,
 * and answers lookups by walking that list. Every line is trimmed before it is classified, and an
 * entry goes to the section opened last. Lookups take the first match without case, so file order
 * decides between duplicates.
 */
#include "platform/src/IniText.h"

#include "platform/src/ObjectTable.h"

namespace tarvell::platform::detail
{
namespace
{
std::string trim (const std::string& text)
{
    const auto first = text.find_first_not_of (" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of (" \t\r\n");
    return text.substr (first, last - first + 1);
}
} // namespace

IniText::IniText (const std::string& text)
{
    Section* current = nullptr;
    std::size_t start = 0;
    // The bound includes text.size() so that a last line without a line break is read. For "a=1",
    // end becomes 3 and start 4, which ends the loop. A CR LF pair merely yields an extra empty
    // line.
    while (start <= text.size())
    {
        auto end = text.find_first_of ("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const auto line = trim (text.substr (start, end - start));
        start = end + 1;

        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[')
        {
            const auto close = line.find (']');
            if (close == std::string::npos)
            {
                // After a header without its closing bracket, entries are dropped until the next
                // good header, not added to the section before.
                current = nullptr;
                continue;
            }
            sections.push_back ({ trim (line.substr (1, close - 1)), {} });
            current = &sections.back();
            continue;
        }
        const auto equals = line.find ('=');
        if (current == nullptr || equals == std::string::npos)
            continue;
        auto value = trim (line.substr (equals + 1));
        // The size test keeps a lone quote character from counting as both ends. Trimming came
        // first, so blanks inside the quotes survive.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
            && value.back() == value.front())
            value = value.substr (1, value.size() - 2);
        current->entries.push_back ({ trim (line.substr (0, equals)), value });
    }
}

const IniText::Section* IniText::find (const std::string& section) const
{
    for (const auto& s : sections)
        if (equalsIgnoringCase (s.name, section))
            return &s;
    return nullptr;
}

std::optional<std::string> IniText::value (const std::string& section, const std::string& key) const
{
    if (const auto* s = find (section))
        for (const auto& entry : s->entries)
            if (equalsIgnoringCase (entry.key, key))
                return entry.value;
    return std::nullopt;
}

std::vector<std::string> IniText::sectionNames() const
{
    std::vector<std::string> names;
    for (const auto& s : sections)
        names.push_back (s.name);
    return names;
}

std::vector<std::string> IniText::keys (const std::string& section) const
{
    std::vector<std::string> result;
    if (const auto* s = find (section))
        for (const auto& entry : s->entries)
            result.push_back (entry.key);
    return result;
}
} // namespace tarvell::platform::detail
