#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace coinstaller
{

/** Builds a text of at most a fixed number of characters. A piece that does not fit whole is
    refused and the builder stays failed, so a caller can never end up with silently cut text
    (a co-installer entry missing the tail of its entry-point name would still look valid).
*/
class BoundedText
{
public:
    explicit BoundedText (std::size_t maxLength)
        : limit (maxLength)
    {
    }

    BoundedText& append (std::string_view piece)
    {
        if (!failed && piece.size() <= limit - text.size())
            text.append (piece);
        else
            failed = true;

        return *this;
    }

    bool ok() const { return !failed; }
    const std::string& str() const { return text; }

private:
    std::size_t limit;
    std::string text;
    bool failed = false;
};

} // namespace coinstaller
