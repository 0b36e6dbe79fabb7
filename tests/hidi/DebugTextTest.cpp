/*
 * Formats driver-layer debug messages into a fixed buffer through a small variadic wrapper, and
 * checks both the text and the cut at the buffer's end.
 */
#include "hidi/directks/DebugText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
std::string format (const char* text, ...)
{
    char buffer[directks::debugMessageBufferSize];
    // With no zero byte beforehand, the terminator can only come from formatDebugMessage.
    std::memset (buffer, 'x', sizeof (buffer));
    va_list values;
    va_start (values, text);
    directks::formatDebugMessage (buffer, text, values);
    va_end (values);
    return buffer;
}
} // namespace

TEST (DebugText, FormatsWithTheValuesGiven)
{
    EXPECT_EQ (format ("Failed to instantiate pin. hr=0x%08x", 0x80070002u),
               "Failed to instantiate pin. hr=0x80070002");
    // In C, # adds no 0x prefix to the value zero.
    EXPECT_EQ (format ("%s Leave, returning %#08x", "CKsPin::Instantiate", 0u),
               "CKsPin::Instantiate Leave, returning 00000000");
}

TEST (DebugText, CutsLongTextsAfter259Characters)
{
    // Lengths 300, 259 and 258 lie beyond, at and below the limit.
    const std::string long300 (300, 'a');
    EXPECT_EQ (format ("%s", long300.c_str()), std::string (259, 'a'));
    EXPECT_EQ (format ("%s", std::string (259, 'b').c_str()), std::string (259, 'b'));
    EXPECT_EQ (format ("%s", std::string (258, 'c').c_str()), std::string (258, 'c'));
}
