#pragma once

#include <juce_graphics/juce_graphics.h>

/** A compiled-in TrueType font read with FreeType, glyph by glyph as text needs it.

    The framework's own typeface for font data on Linux measures, for every glyph it loads, the
    kerning against every character of the font: with the large character sets of today's fonts
    that is most of the cost of showing the first text. This one kerns each glyph against the
    characters the editor can show (Latin-1), which is all the text it has; outlines, advances
    and ascent are taken the same way as the framework's.

    On systems where the framework does not read fonts with FreeType, `create` hands the bytes
    to the framework. */
namespace EmbeddedTypeface
{
/** The typeface of the TrueType bytes (kept alive by the caller for the program's life), or
    nullptr when they are not a font. */
juce::Typeface::Ptr create (const void* data, size_t size);

/** The characters whose kerning against a loaded glyph is kept. */
constexpr juce::juce_wchar firstKernedCharacter = 0x20, lastKernedCharacter = 0xff;
} // namespace EmbeddedTypeface
