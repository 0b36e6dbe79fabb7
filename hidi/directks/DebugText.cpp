/*
 * Formats into the fixed buffer; a null format gives an empty text, because the first byte is
 * cleared beforehand.
 */
#include "hidi/directks/DebugText.h"

#include <cstdio>

namespace directks
{
void formatDebugMessage (char (&buffer)[debugMessageBufferSize], const char* format,
                         std::va_list values)
{
    buffer[0] = '\0';
    if (format != nullptr)
        std::vsnprintf (buffer, debugMessageBufferSize, format, values);
    buffer[debugMessageBufferSize - 1] = '\0';
}
} // namespace directks
