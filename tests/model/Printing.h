/*
 * Lets GoogleTest print juce strings, string lists and identifiers as quoted text; the overloads
 * sit in namespace juce so that argument-dependent lookup finds them.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Readable failure messages for the framework's string types.
namespace juce
{
inline void PrintTo (const String& text, std::ostream* os)
{
    *os << "\"" << text.toStdString() << "\"";
}

inline void PrintTo (const StringArray& lines, std::ostream* os)
{
    *os << "{";
    for (const auto& line : lines)
        *os << "\n    \"" << line.toStdString() << "\"";
    *os << " }";
}

inline void PrintTo (const Identifier& id, std::ostream* os)
{
    PrintTo (id.toString(), os);
}
} // namespace juce
