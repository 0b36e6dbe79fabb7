/*
 * Turns the bytes of a text file into a UTF-8 string. textFromFileBytes looks for a byte-order
 * mark and hands UTF-16LE to utf8FromUtf16le, which joins surrogate pairs and passes one code
 * point at a time to appendUtf8. The functions share no state and report no errors.
 */
#include "platform/src/Text.h"

namespace tarvell::platform::detail
{
void appendUtf8 (std::string& out, std::uint32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    if (c < 0x80)
    {
        out += static_cast<char> (c);
    }
    else if (c < 0x800)
    {
        out += static_cast<char> (0xC0 | (c >> 6));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char> (0xE0 | (c >> 12));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char> (0xF0 | (c >> 18));
        out += static_cast<char> (0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (c & 0x3F));
    }
}

std::string utf8FromUtf16le (const std::uint8_t* bytes, std::size_t count)
{
    std::string out;
    std::size_t i = 0;
    while (i + 1 < count)
    {
        std::uint32_t unit = static_cast<std::uint32_t> (bytes[i] | bytes[i + 1] << 8);
        i += 2;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < count)
        {
            const auto low = static_cast<std::uint32_t> (bytes[i] | bytes[i + 1] << 8);
            // Without a matching low surrogate, i stays where it is, so the following unit is
            // decoded on its own and not lost.
            if (low >= 0xDC00 && low <= 0xDFFF)
            {
                // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8 (out, unit);
    }
    return out;
}

std::string textFromFileBytes (const std::string& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*> (bytes.data());
    if (bytes.size() >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        return utf8FromUtf16le (data + 2, bytes.size() - 2);
    if (bytes.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        return bytes.substr (3);
    return bytes;
}
} // namespace tarvell::platform::detail
