/*
 * Supplies the editor's fonts from three embedded typefaces. Each base font is made on first use
 * and kept; the sized getters and getStyleFont return copies of it at another height, so the
 * typeface is read only once.
 */
#include "widgets/Fonts.h"

#include "widgets/EmbeddedTypeface.h"

#include <BinaryData.h>

// Indexed by style number, so the order must follow the style enumeration. A style added without a
// height here would get 0.
const float fontStyleHeights[numFontStyles] = { 28.0f, 20.0f, 18.0f, 16.0f, 14.0f,
                                                14.0f, 15.0f, 12.0f, 10.0f, 9.0f };

namespace
{
juce::Font makeBaseFont (const char* data, int size)
{
    // A negative size becomes 0, for which create returns null and the default font is used.
    auto typeface = EmbeddedTypeface::create (data, (size_t) juce::jmax (0, size));

    // The bytes are compiled in, so this only guards against a broken build of the resources:
    // the framework's default font is still better than no text.
    if (typeface == nullptr)
        return {};

    return juce::Font (typeface);
}

// Brings any number into the table's range: -1 becomes 0, and numFontStyles becomes the last
// style.
int clampStyle (int style)
{
    return juce::jlimit (0, (int) numFontStyles - 1, style);
}
} // namespace

const juce::Font& getRegularBaseFont()
{
    // Initialised by the first caller, so start-up does not pay for unused weights; the returned
    // reference stays valid until exit.
    static const juce::Font font = makeBaseFont (BinaryData::SourceSansProRegular_ttf,
                                                 BinaryData::SourceSansProRegular_ttfSize);
    return font;
}

const juce::Font& getSemiboldBaseFont()
{
    static const juce::Font font = makeBaseFont (BinaryData::SourceSansProSemibold_ttf,
                                                 BinaryData::SourceSansProSemibold_ttfSize);
    return font;
}

const juce::Font& getBoldBaseFont()
{
    static const juce::Font font =
        makeBaseFont (BinaryData::SourceSansProBold_ttf, BinaryData::SourceSansProBold_ttfSize);
    return font;
}

juce::Font getBoldFont28()
{
    return getBoldBaseFont().withHeight (28.0f);
}
juce::Font getSemiboldFont20()
{
    return getSemiboldBaseFont().withHeight (20.0f);
}
juce::Font getSemiboldFont18()
{
    return getSemiboldBaseFont().withHeight (18.0f);
}
juce::Font getSemiboldFont16()
{
    return getSemiboldBaseFont().withHeight (16.0f);
}
juce::Font getRegularFont14()
{
    return getRegularBaseFont().withHeight (14.0f);
}
juce::Font getSemiboldFont14()
{
    return getSemiboldBaseFont().withHeight (14.0f);
}
juce::Font getRegularFont15()
{
    return getRegularBaseFont().withHeight (15.0f);
}
juce::Font getRegularFont12()
{
    return getRegularBaseFont().withHeight (12.0f);
}
juce::Font getRegularFont10()
{
    return getRegularBaseFont().withHeight (10.0f);
}
juce::Font getRegularFont9()
{
    return getRegularBaseFont().withHeight (9.0f);
}

const juce::Font& getStyleBaseFont (int style)
{
    switch (clampStyle (style))
    {
        case boldFont28Style:
            return getBoldBaseFont();
        case semiboldFont20Style:
        case semiboldFont18Style:
        case semiboldFont16Style:
        case semiboldFont14Style:
            return getSemiboldBaseFont();
        // The regular styles all end here.
        default:
            return getRegularBaseFont();
    }
}

juce::Font getStyleFont (int style)
{
    // Clamped before the height table is indexed, so font and height belong to the same style.
    const auto clamped = clampStyle (style);
    return getStyleBaseFont (clamped).withHeight (fontStyleHeights[clamped]);
}
