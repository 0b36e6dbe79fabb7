#pragma once

#include <cstdarg>
#include <cstddef>

namespace directks
{
/** The size of the buffer that one debug message is formatted into, terminator included. */
constexpr std::size_t debugMessageBufferSize = 260;

/** Formats one debug message; a longer text is cut after 259 characters and always ends in a
    terminator. */
void formatDebugMessage (char (&buffer)[debugMessageBufferSize], const char* format,
                         std::va_list values);
} // namespace directks
