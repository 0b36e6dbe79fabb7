#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A TrueType font read with FreeType, glyph by glyph as text needs it.

    The framework's own typeface for font data on Linux measures, for every glyph it loads, the
    kerning against every character of the font: with the large character sets of today's fonts
    that is most of the cost of showing the first text. This one kerns each glyph against the
    characters the editor can show (Latin-1), which is all the text it has; outlines, advances
    and ascent are taken the same way as the framework's.

    It follows these parts of the framework's FreeType reading
    (juce_graphics/native/juce_freetype_Fonts.cpp and juce_linux_Fonts.cpp of JUCE 7):
    - FreeTypeTypeface::loadGlyphIfPossible, getGlyphShape and addKerning: the glyph's outline,
      advance and kerning (the outline point for point, kerning only against Latin-1 here);
    - FreeTypeTypeface::initialiseCharacteristics and FTTypefaceList::selectUnicodeCharmap: the
      ascent and the character map;
    - FTTypefaceList::getDefaultFontDirectories, scanFontPaths, scanFont, isFaceSansSerif and
      matchTypeface, with DefaultFontInfo::pickBestFont and Font::getDefaultTypefaceForFont: the
      choice of the default sans-serif file, face and style.

    Under any other major version of the framework than the one followed, or where the framework
    does not read fonts with FreeType, none of this is compiled or used: `create` hands the bytes
    to the framework and the default sans-serif font is left to it, so an upgrade costs the
    speed of the first text, never the build or the text. */
namespace EmbeddedTypeface
{
/** The major version of the framework whose font reading this follows. */
constexpr int followedFrameworkVersion = 7;

/** The typeface of the TrueType bytes (kept alive by the caller for the program's life), or
    nullptr when they are not a font. Under a framework of another major version than the one
    followed, the framework's own typeface for the bytes. */
juce::Typeface::Ptr create (const void* data, size_t size,
                            int frameworkVersion = JUCE_MAJOR_VERSION);

/** The typeface the framework gives the default sans-serif font in `style`, chosen the way the
    framework chooses it (among the scalable fonts in the folders it searches, the first of its
    preferred families, then the style or the family's first), but read like the compiled-in
    fonts. nullptr where the framework does not read fonts with FreeType, or where it would
    find no such font: the caller then leaves the choice to the framework. */
juce::Typeface::Ptr createDefaultSansSerif (const juce::String& style,
                                            int frameworkVersion = JUCE_MAJOR_VERSION);

/** As above, choosing among the fonts in `folders` only (searched with their subfolders). */
juce::Typeface::Ptr createDefaultSansSerif (const juce::String& style,
                                            const juce::StringArray& folders,
                                            int frameworkVersion = JUCE_MAJOR_VERSION);

/** The characters whose kerning against a loaded glyph is kept. */
constexpr juce::juce_wchar firstKernedCharacter = 0x20, lastKernedCharacter = 0xff;
} // namespace EmbeddedTypeface

/** The framework's look whose default sans-serif font is read as `EmbeddedTypeface` reads the
    compiled-in ones: made the default look before any text is measured, it spares the first text
    of each style the framework's kerning of every glyph against its font's whole character set. */
class QuickDefaultFontLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Under a framework of another major version than the one `EmbeddedTypeface` follows, the
        framework's own choice of every typeface. */
    explicit QuickDefaultFontLookAndFeel (int frameworkVersion = JUCE_MAJOR_VERSION)
        : framework (frameworkVersion)
    {
    }

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

private:
    const int framework;
};
