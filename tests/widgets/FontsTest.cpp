/*
 * Checks that a getter, a style number and a base font agree about the same font. One table pairs
 * each getter with its style number, face and height, and the first test walks it to compare the
 * getter, the style lookups and the height table. Typefaces and base fonts are compared by
 * address, so the tests show that objects are shared and do not merely look alike. The remaining
 * tests cover the family and style names and style numbers outside the table.
 */
#include "widgets/Fonts.h"

#include <gtest/gtest.h>

namespace
{
enum class Face
{
    regular,
    semibold,
    bold
};

// Returns a reference, not a copy, because the tests compare the addresses of base fonts. Regular
// is the default case, so a new face without a case of its own would be tested as regular.
const juce::Font& baseFontOf (Face face)
{
    switch (face)
    {
        case Face::semibold:
            return getSemiboldBaseFont();
        case Face::bold:
            return getBoldBaseFont();
        default:
            return getRegularBaseFont();
    }
}

const struct
{
    const char* name;
    juce::Font (*getter)();
    // Goes to the style lookups and also serves as a plain index into fontStyleHeights, so it must
    // stay inside that table.
    int style;
    Face face;
    float height;
} fontGetters[] = {
    { "getBoldFont28", getBoldFont28, 0, Face::bold, 28.0f },
    { "getSemiboldFont20", getSemiboldFont20, 1, Face::semibold, 20.0f },
    { "getSemiboldFont18", getSemiboldFont18, 2, Face::semibold, 18.0f },
    { "getSemiboldFont16", getSemiboldFont16, 3, Face::semibold, 16.0f },
    { "getRegularFont14", getRegularFont14, 4, Face::regular, 14.0f },
    { "getSemiboldFont14", getSemiboldFont14, 5, Face::semibold, 14.0f },
    { "getRegularFont15", getRegularFont15, 6, Face::regular, 15.0f },
    { "getRegularFont12", getRegularFont12, 7, Face::regular, 12.0f },
    { "getRegularFont10", getRegularFont10, 8, Face::regular, 10.0f },
    { "getRegularFont9", getRegularFont9, 9, Face::regular, 9.0f },
};

TEST (Fonts, EveryGetterIsItsTypefacesBaseFontAtItsHeight)
{
    for (const auto& c : fontGetters)
    {
        SCOPED_TRACE (c.name);
        const auto font = c.getter();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
        EXPECT_EQ (font.getTypefacePtr().get(), baseFontOf (c.face).getTypefacePtr().get());

        const auto styleFont = getStyleFont (c.style);
        EXPECT_FLOAT_EQ (styleFont.getHeight(), c.height);
        EXPECT_EQ (styleFont.getTypefacePtr().get(), font.getTypefacePtr().get());
        EXPECT_EQ (&getStyleBaseFont (c.style), &baseFontOf (c.face));
        EXPECT_FLOAT_EQ (fontStyleHeights[c.style], c.height);
    }
}

TEST (Fonts, GettersShareOneTypefaceObjectPerFace)
{
    EXPECT_EQ (getRegularFont10().getTypefacePtr().get(),
               getRegularFont14().getTypefacePtr().get());
    EXPECT_EQ (getSemiboldFont16().getTypefacePtr().get(),
               getSemiboldFont18().getTypefacePtr().get());
    EXPECT_NE (getRegularFont14().getTypefacePtr().get(),
               getSemiboldFont14().getTypefacePtr().get());
    EXPECT_NE (getSemiboldFont14().getTypefacePtr().get(), getBoldFont28().getTypefacePtr().get());
    EXPECT_EQ (&getRegularBaseFont(), &getRegularBaseFont());
}

TEST (Fonts, TheEmbeddedFamilyIsSourceSansPro)
{
    const struct
    {
        Face face;
        const char* style;
    } faces[] = { { Face::regular, "Regular" },
                  { Face::semibold, "Semibold" },
                  { Face::bold, "Bold" } };

    for (const auto& f : faces)
    {
        SCOPED_TRACE (f.style);
        const auto typeface = baseFontOf (f.face).getTypefacePtr();
        // Ends the test on a null typeface, because the next lines read through the pointer.
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), "Source Sans Pro");
        EXPECT_EQ (typeface->getStyle(), f.style);
        EXPECT_GT (baseFontOf (f.face).getStringWidthFloat ("Tarvell"), 0.0f);
    }

    // The name can only have come from the embedded bytes when no such system font exists.
    if (juce::Font::findAllTypefaceNames().contains ("Source Sans Pro"))
        GTEST_SKIP() << "Source Sans Pro is installed on this machine";
}

TEST (Fonts, AStyleOutsideTheTableIsClamped)
{
    // -1 and -5 are pulled up to style 0, bold at 28, while 10 and 1000 are pulled down to style
    // 9, regular at 9.
    EXPECT_EQ (&getStyleBaseFont (-1), &getBoldBaseFont());
    EXPECT_FLOAT_EQ (getStyleFont (-5).getHeight(), 28.0f);
    EXPECT_EQ (&getStyleBaseFont (10), &getRegularBaseFont());
    EXPECT_FLOAT_EQ (getStyleFont (1000).getHeight(), 9.0f);
}
} // namespace
