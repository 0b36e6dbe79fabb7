/*
 * Holds the registry as a tree of keys, finds or creates keys by path, and converts the tree to
 * text and back. parse() goes line by line: a key line passes through create() and becomes the
 * current key, a value line is read by unquote() and parseValue() into that key, and a bad line is
 * noted and skipped. serialise() walks the tree from its roots and leaves out volatile keys. Names
 * match without regard to case, though their spelling is kept. formatValue() and parseValue() must
 * change together, or values would not survive a save and a load.
 */
#include "platform/src/RegistryStore.h"

#include "platform/src/ObjectTable.h"

#include <cstdio>
#include <unordered_map>

namespace tarvell::platform::detail
{
namespace
{
// Short and long names lead to one spelling, so HKLM and HKEY_LOCAL_MACHINE reach the same tree.
// An empty result means that the name is no root.
std::string canonicalRoot (const std::string& name)
{
    const auto lower = lowerCase (name);
    if (lower == "hklm" || lower == "hkey_local_machine")
        return "HKEY_LOCAL_MACHINE";
    if (lower == "hkcu" || lower == "hkey_current_user")
        return "HKEY_CURRENT_USER";
    if (lower == "hkcr" || lower == "hkey_classes_root")
        return "HKEY_CLASSES_ROOT";
    if (lower == "hku" || lower == "hkey_users")
        return "HKEY_USERS";
    return {};
}

std::string quote (const std::string& text)
{
    std::string result = "\"";
    // Read as unsigned, so bytes from 0x80 up are not taken for negative control characters; they
    // are written unchanged.
    for (unsigned char c : text)
    {
        if (c == '\\' || c == '"')
        {
            result += '\\';
            result += static_cast<char> (c);
        }
        else if (c < 0x20 || c == 0x7F)
        {
            // A raw line break inside a name or text would split the line for parse(), so control
            // characters are escaped: a newline becomes \x0a.
            char escaped[8];
            std::snprintf (escaped, sizeof (escaped), "\\x%02x", c);
            result += escaped;
        }
        else
        {
            result += static_cast<char> (c);
        }
    }
    return result + "\"";
}

int hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/** Reads a quoted text at `pos`; moves `pos` past the closing quote. */
bool unquote (const std::string& line, std::size_t& pos, std::string& out)
{
    // On failure `pos` and `out` are left wherever reading stopped, so callers must give up the
    // whole line.
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    out.clear();
    while (pos < line.size())
    {
        const char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\')
        {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        if (e == '\\' || e == '"')
        {
            out += e;
        }
        else if (e == 'x' && pos + 1 < line.size() && hexDigit (line[pos]) >= 0
                 && hexDigit (line[pos + 1]) >= 0)
        {
            // Two digits are required and consumed: \x41 gives the letter A. Any other escape
            // fails, so a damaged line is reported instead of being read differently.
            out += static_cast<char> (hexDigit (line[pos]) * 16 + hexDigit (line[pos + 1]));
            pos += 2;
        }
        else
        {
            return false;
        }
    }
    // The line ended before the closing quote.
    return false;
}

// True only for a text with exactly one zero, at its end. The quoted form drops that zero and
// parseValue() puts it back, so bytes of any other shape could not be restored from it.
bool isCanonicalString (const std::vector<std::uint8_t>& data)
{
    if (data.empty() || data.back() != 0)
        return false;
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
        if (data[i] == 0)
            return false;
    return true;
}

/** Splits a multi-string of non-empty entries; false when the bytes have another shape. */
bool splitMultiString (const std::vector<std::uint8_t>& data, std::vector<std::string>& entries)
{
    entries.clear();
    if (data.empty() || data.back() != 0)
        return false;
    // A lone zero is the empty list, written as nothing after the prefix.
    if (data.size() == 1)
        return true;
    std::string current;
    // Stops before the list's final zero. The bytes a 0 b 0 0 give the entries a and b, and the
    // loop ends with `current` empty.
    for (std::size_t i = 0; i + 1 < data.size(); ++i)
    {
        if (data[i] != 0)
        {
            current += static_cast<char> (data[i]);
            continue;
        }
        // An empty entry cannot be written in the list form, since parseValue() refuses it, so
        // such data goes out as hex.
        if (current.empty())
            return false;
        entries.push_back (current);
        current.clear();
    }
    // The last entry's own zero is the byte before the list's final zero.
    return current.empty() && !entries.empty();
}

// A readable form is chosen only if the data has exactly the shape that parseValue() would
// rebuild. Everything else, such as a type 4 value of 3 bytes, falls through to hex with its type
// number, so no bytes are lost.
std::string formatValue (const RegistryStore::Value& value)
{
    const auto& d = value.data;
    if ((value.type == 1 || value.type == 2) && isCanonicalString (d))
        return (value.type == 1 ? "sz:" : "expand_sz:")
               + quote (std::string (d.begin(), d.end() - 1));
    if (value.type == 4 && d.size() == 4)
    {
        char text[16];
        // The lowest byte comes first in the data: 78 56 34 12 is written as dword:12345678.
        std::snprintf (text, sizeof (text), "dword:%08x",
                       static_cast<unsigned> (d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24));
        return text;
    }
    std::vector<std::string> entries;
    if (value.type == 7 && splitMultiString (d, entries))
    {
        std::string text = "multi_sz:";
        for (std::size_t i = 0; i < entries.size(); ++i)
            text += (i > 0 ? "," : "") + quote (entries[i]);
        return text;
    }
    std::string text = "hex(" + std::to_string (value.type) + "):";
    for (std::size_t i = 0; i < d.size(); ++i)
    {
        char byte[4];
        // Type 3 with the bytes 01 and ff becomes hex(3):01,ff; without data nothing follows the
        // colon.
        std::snprintf (byte, sizeof (byte), "%02x", d[i]);
        text += (i > 0 ? "," : "") + std::string (byte);
    }
    return text;
}

bool startsWith (const std::string& text, std::size_t pos, const char* prefix)
{
    // `pos` may equal the text's length but not pass it, or compare() throws. parse() ensures this
    // by passing the place just after an '=' it has found.
    return text.compare (pos, std::strlen (prefix), prefix) == 0;
}

/** Parses the part after '='; false for a malformed value. */
bool parseValue (const std::string& line, std::size_t pos, RegistryStore::Value& value)
{
    value.data.clear();
    std::string text;
    if (startsWith (line, pos, "sz:") || startsWith (line, pos, "expand_sz:"))
    {
        value.type = line[pos] == 's' ? 1 : 2;
        pos = line.find (':', pos) + 1;
        // The closing quote must also end the line; trailing characters make the value malformed.
        if (!unquote (line, pos, text) || pos != line.size())
            return false;
        value.data.assign (text.begin(), text.end());
        value.data.push_back (0);
        return true;
    }
    if (startsWith (line, pos, "dword:"))
    {
        pos += 6;
        // One to eight digits are accepted, so the number always fits 32 bits; dword:1f is 31.
        if (pos == line.size() || line.size() - pos > 8)
            return false;
        std::uint32_t number = 0;
        for (; pos < line.size(); ++pos)
        {
            const int digit = hexDigit (line[pos]);
            if (digit < 0)
                return false;
            number = number << 4 | static_cast<std::uint32_t> (digit);
        }
        value.type = 4;
        for (int i = 0; i < 4; ++i)
            value.data.push_back (static_cast<std::uint8_t> (number >> (8 * i)));
        return true;
    }
    if (startsWith (line, pos, "multi_sz:"))
    {
        pos += 9;
        value.type = 7;
        while (pos < line.size())
        {
            // An empty entry is refused because its zero would read as the end of the list.
            if (!unquote (line, pos, text) || text.empty())
                return false;
            value.data.insert (value.data.end(), text.begin(), text.end());
            value.data.push_back (0);
            // Steps over the comma as it tests it; the check below then refuses a comma with no
            // entry after it.
            if (pos < line.size() && line[pos++] != ',')
                return false;
            if (pos == line.size() && line.back() == ',')
                return false;
        }
        value.data.push_back (0);
        return true;
    }
    if (startsWith (line, pos, "hex("))
    {
        pos += 4;
        const auto close = line.find ("):", pos);
        // At most ten digits, enough for 4294967295 and too few to overflow the 64-bit sum before
        // its range check.
        if (close == std::string::npos || close == pos || close - pos > 10)
            return false;
        unsigned long long type = 0;
        for (auto i = pos; i < close; ++i)
        {
            if (line[i] < '0' || line[i] > '9')
                return false;
            type = type * 10 + static_cast<unsigned> (line[i] - '0');
        }
        if (type > 0xFFFFFFFFull)
            return false;
        value.type = static_cast<std::uint32_t> (type);
        pos = close + 2;
        while (pos < line.size())
        {
            if (pos + 1 >= line.size() || hexDigit (line[pos]) < 0 || hexDigit (line[pos + 1]) < 0)
                return false;
            value.data.push_back (
                static_cast<std::uint8_t> (hexDigit (line[pos]) * 16 + hexDigit (line[pos + 1])));
            pos += 2;
            // A comma must be followed by another byte, so "01," is malformed.
            if (pos < line.size() && (line[pos++] != ',' || pos == line.size()))
                return false;
        }
        return true;
    }
    return false;
}

void serialiseKey (const RegistryStore::Key& key, const std::string& path, std::string& out)
{
    // Leaves out the whole subtree, which create() makes volatile along with its parent.
    if (key.isVolatile)
        return;
    // A key with neither values nor children needs a line of its own, since nothing else would
    // bring it back at the next load.
    if (!key.values.empty() || key.children.empty())
    {
        out += "[" + path + "]\n";
        // The default value has an empty name and is written as @, without quotes.
        for (const auto& value : key.values)
            out += (value.name.empty() ? std::string ("@") : quote (value.name)) + "="
                   + formatValue (value) + "\n";
        out += "\n";
    }
    for (const auto& [lower, child] : key.children)
        serialiseKey (*child, path + "\\" + child->name, out);
}
} // namespace

RegistryStore::Key* RegistryStore::Key::child (const std::string& childName) const
{
    const auto found = children.find (lowerCase (childName));
    return found == children.end() ? nullptr : found->second.get();
}

// The pointer leads into the vector, so it must not be used after a value is added or removed.
RegistryStore::Value* RegistryStore::Key::value (const std::string& valueName)
{
    for (auto& v : values)
        if (equalsIgnoringCase (v.name, valueName))
            return &v;
    return nullptr;
}

std::vector<std::string> RegistryStore::split (const std::string& path)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : path)
    {
        if (c == '\\')
        {
            if (!current.empty())
                parts.push_back (current);
            current.clear();
        }
        else
        {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back (current);
    return parts;
}

RegistryStore::Key* RegistryStore::find (const std::string& path) const
{
    const auto parts = split (path);
    if (parts.empty())
        return nullptr;
    const auto root = roots.find (canonicalRoot (parts[0]));
    if (root == roots.end())
        return nullptr;
    Key* key = root->second.get();
    // Stops at the first missing part with null; nothing is created on the way.
    for (std::size_t i = 1; i < parts.size() && key != nullptr; ++i)
        key = key->child (parts[i]);
    return key;
}

RegistryStore::Key* RegistryStore::create (const std::string& path, bool isVolatile, bool& created)
{
    created = false;
    const auto parts = split (path);
    if (parts.empty())
        return nullptr;
    const auto rootName = canonicalRoot (parts[0]);
    // Tested before the lookup below, which would otherwise insert an entry under an empty name.
    if (rootName.empty())
        return nullptr;
    auto& root = roots[rootName];
    if (root == nullptr)
    {
        root = std::make_unique<Key>();
        root->name = rootName;
    }
    Key* key = root.get();
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        auto& slot = key->children[lowerCase (parts[i])];
        if (slot == nullptr)
        {
            slot = std::make_unique<Key>();
            slot->name = parts[i];
            // A key below a volatile one is volatile too, whatever the caller asks, because its
            // parent will not be in the file.
            slot->isVolatile = isVolatile || key->isVolatile;
            // The last part decides the result. Once one part is missing, the parts below it are
            // new as well, so true also covers keys made in between.
            created = true;
        }
        else
        {
            created = false;
        }
        key = slot.get();
    }
    return key;
}

void RegistryStore::parse (const std::string& text, std::vector<std::string>& problems)
{
    // Where each value of a key sits in its list, by lower-case name, so that a key of many
    // values is read in linear time, not with a search of the list for every line.
    std::unordered_map<const Key*, std::unordered_map<std::string, std::size_t>> positions;
    const auto positionsOf = [&positions](Key & key) -> auto&
    {
        // Built at the first value read for a key and reused if the key's section appears again.
        // The positions stay right because parse() only appends values or replaces them in place.
        auto [found, added] = positions.try_emplace (&key);
        if (added)
            for (std::size_t i = 0; i < key.values.size(); ++i)
                found->second.emplace (lowerCase (key.values[i].name), i);
        return found->second;
    };

    Key* current = nullptr;
    std::size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size())
    {
        auto lineEnd = text.find ('\n', lineStart);
        // The last line needs no line break.
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string line = text.substr (lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        ++lineNumber;
        // Accepts files with Windows line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;

        const auto problem = [&] (const char* what)
        { problems.push_back ("line " + std::to_string (lineNumber) + ": " + what); };

        if (line[0] == '[')
        {
            bool created = false;
            // Cleared first, so values after a bad key line are reported as outside any key and do
            // not land in the previous one.
            current = nullptr;
            if (line.back() != ']' || line.size() < 3)
                problem ("a key line must end with ']'");
            else if ((current = create (line.substr (1, line.size() - 2), false, created))
                     == nullptr)
                problem ("the key does not start with a root key");
            continue;
        }
        if (current == nullptr)
        {
            problem ("a value outside any key");
            continue;
        }

        Value value;
        std::size_t pos = 0;
        // The name stays empty, which marks the default value.
        if (line[0] == '@')
            pos = 1;
        else if (!unquote (line, pos, value.name))
        {
            problem ("a value name must be quoted");
            continue;
        }
        if (pos >= line.size() || line[pos] != '=' || !parseValue (line, pos + 1, value))
        {
            problem ("malformed value");
            continue;
        }
        auto& known = positionsOf (*current);
        // Offers the place the value would take if appended: with two values present, a new name
        // gets index 2. A name already known keeps its old place, and the later line replaces the
        // earlier value.
        const auto [position, added] =
            known.try_emplace (lowerCase (value.name), current->values.size());
        if (added)
            current->values.push_back (std::move (value));
        else
            current->values[position->second] = std::move (value);
    }
}

std::string RegistryStore::serialise() const
{
    // parse() skips this heading, as it starts with a semicolon.
    std::string out = "; Registry of the Tarvell stand-in for Windows\n\n";
    for (const auto& [name, root] : roots)
        serialiseKey (*root, name, out);
    return out;
}
} // namespace tarvell::platform::detail
