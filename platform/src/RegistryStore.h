#pragma once

// The registry of the stand-in: a tree of keys with typed values, kept in a text file.
//
// File format (UTF-8 text, one item per line; lines starting with ';' are comments):
//
//     [HKEY_LOCAL_MACHINE\Software\Quorlan\Hidi]
//     "Location"=sz:"/path/to/libQuorlanUsbHidi64.so"
//     "Count"=dword:0000001e
//     "Entries"=multi_sz:"first","second"
//     @=sz:"the key's default value"
//     "Raw"=hex(3):01,02,ff
//
// Quoted texts use \\ and \" for themselves and \xHH for any other byte. A value whose bytes
// have no exact text form (a string without its terminating zero, say) is written as hex(type),
// so every value reads back byte for byte.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarvell::platform::detail
{
class RegistryStore
{
public:
    struct Value
    {
        std::string name;
        std::uint32_t type = 0;
        std::vector<std::uint8_t> data;
    };

    struct Key
    {
        std::string name;
        bool isVolatile = false;
        std::map<std::string, std::unique_ptr<Key>> children; // by lower-case name
        std::vector<Value> values;

        Key* child (const std::string& childName) const;
        Value* value (const std::string& valueName);
    };

    /** `path` is a full key path with a root name first, components separated by '\'. */
    Key* find (const std::string& path) const;
    /** Creates the missing keys of `path`; `created` tells whether the last one was new. */
    Key* create (const std::string& path, bool isVolatile, bool& created);

    /** Parses the text format. Malformed lines are skipped and described in `problems`. */
    void parse (const std::string& text, std::vector<std::string>& problems);
    /** Writes every key that is not volatile. */
    std::string serialise() const;
    void clear() { roots.clear(); }

    /** Splits a path into its components, dropping empty ones. */
    static std::vector<std::string> split (const std::string& path);

private:
    std::map<std::string, std::unique_ptr<Key>> roots;
};
} // namespace tarvell::platform::detail
