#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvell::platform::detail
{
/** Appends one code point as UTF-8; surrogates and values beyond Unicode become U+FFFD. */
void appendUtf8 (std::string& out, std::uint32_t codePoint);

/** Decodes UTF-16LE bytes (an odd last byte is dropped, unpaired surrogates become U+FFFD). */
std::string utf8FromUtf16le (const std::uint8_t* bytes, std::size_t count);

/** Text of a file's bytes: UTF-16LE with its byte-order mark is decoded, a UTF-8 byte-order
    mark is dropped, anything else is kept as it is. */
std::string textFromFileBytes (const std::string& bytes);
} // namespace tarvell::platform::detail
