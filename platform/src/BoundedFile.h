#pragma once

// Reading a whole file named from outside (a registry store, a parameter table) without ever
// blocking on a pipe or a device and without growing past a bound.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace tarvell::platform::detail
{
struct BoundedFile
{
    enum class Outcome
    {
        read,
        missing,
        /** A regular file that could not be opened (no permission, gone meanwhile). */
        unopened,
        refused,
    };
    Outcome outcome = Outcome::missing;
    std::string text;
    /** Why the file was refused, as the end of a sentence ("it is not a regular file"). */
    std::string refusal;
};

/** The text of the regular file at `path` when it holds at most `largest` bytes. Anything else
    that exists is refused from its status alone, so that nothing is opened that could block. */
inline BoundedFile readBoundedFile (const std::string& path, std::uintmax_t largest,
                                    const std::string& largestInWords)
{
    BoundedFile result;
    std::error_code error;
    const auto status = std::filesystem::status (path, error);
    if (status.type() == std::filesystem::file_type::not_found || path.empty())
        return result;
    if (status.type() != std::filesystem::file_type::regular)
    {
        result.outcome = BoundedFile::Outcome::refused;
        result.refusal = "it is not a regular file";
        return result;
    }
    std::ifstream in (path, std::ios::binary);
    if (!in)
    {
        result.outcome = BoundedFile::Outcome::unopened;
        result.refusal = "it cannot be opened";
        return result;
    }
    // Read with a bound also when the size said otherwise: the file may grow meanwhile.
    char buffer[1 << 16];
    while (in.read (buffer, sizeof (buffer)) || in.gcount() > 0)
    {
        result.text.append (buffer, static_cast<std::size_t> (in.gcount()));
        if (result.text.size() > largest)
        {
            result.text.clear();
            result.outcome = BoundedFile::Outcome::refused;
            result.refusal = "it is larger than " + largestInWords;
            return result;
        }
    }
    result.outcome = BoundedFile::Outcome::read;
    return result;
}
} // namespace tarvell::platform::detail
