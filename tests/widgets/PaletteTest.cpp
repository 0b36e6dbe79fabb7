#include "widgets/Palette.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct NamedColour
{
    const char* name;
    juce::Colour colour;
    juce::uint32 argb;
};

TEST (Palette, EveryColourHasItsValue)
{
    using namespace Palette;
    const NamedColour cases[] = {
        { "windowBackground", windowBackground, 0xff121212 },
        { "offWhite", offWhite, 0xfffcfcfc },
        { "black", black, 0xff121212 },
        { "darkGrey", darkGrey, 0xff484848 },
        { "lightGrey", lightGrey, 0xff6e6e6e },
        { "grey", grey, 0xffcccccc },
        { "veryLightGrey", veryLightGrey, 0xffe0e0e0 },
        { "warning", warning, 0xffffb475 },
        { "error", error, 0xfff15050 },
        { "scrollbar", scrollbar, 0xffa4a4a4 },
        { "panelBackground", panelBackground, 0xff282828 },
        { "editorBackground", editorBackground, 0xff0b0e15 },
        { "sectionBackground", sectionBackground, 0xff202020 },
        { "accentBlue", accentBlue, 0xff485c8d },
        { "textBright", textBright, 0xfff0f8ff },
        { "transparent", transparent, 0x00000000 },
        { "pureBlack", pureBlack, 0xff000000 },
        { "mediumBlue", mediumBlue, 0xff0000cd },
        { "lightSkyBlue", lightSkyBlue, 0xff87cefa },
        { "barFill", barFill, 0xffffffff },
        { "barBackground", barBackground, 0xff808080 },
        { "outlineGrey", outlineGrey, 0xff808080 },
        { "controlGrey", controlGrey, 0xff555555 },
        { "silver", silver, 0xffc0c0c0 },
        { "gradientGrey", gradientGrey, 0xff606060 },
        { "darkPanelGrey", darkPanelGrey, 0xff303030 },
        { "deepBlue", deepBlue, 0xff2f4577 },
        { "blueGrey", blueGrey, 0xffa0aac3 },
        { "tealGreen", tealGreen, 0xff64ae8b },
        { "softViolet", softViolet, 0xff9c8bc4 },
        { "softGreen", softGreen, 0xff60bf69 },
        { "softMagenta", softMagenta, 0xffbf609f },
        { "pink", pink, 0xffffc0cb },
        { "lightGreen", lightGreen, 0xff90ee90 },
        { "lightBlue", lightBlue, 0xffadd8e6 },
        { "deepPink", deepPink, 0xffff1493 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.colour.getARGB(), c.argb);
    }
}

// The framework darkens and brightens in 32-bit float and truncates; these literals are those
// results, which double-precision arithmetic would not always reproduce.
TEST (Palette, DerivedColoursHaveTheirSinglePrecisionValues)
{
    using namespace Palette;
    const NamedColour cases[] = {
        { "accentBlueDark", accentBlueDark, 0xff334164 },
        { "textDim", textDim, 0xffabb1b6 },
        { "textFaint", textFaint, 0xff969b9f },
        { "pinkDark", pinkDark, 0xffb68991 },
        { "lightGreenDark", lightGreenDark, 0xff66aa66 },
        { "lightBlueDark", lightBlueDark, 0xff7b9aa4 },
        { "waveformAqua", waveformAqua, 0xffa3ffe0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.colour.getARGB(), c.argb);
    }

    // The factor for 0.4 is the float 0.71428573, not the double 0.714285714...
    EXPECT_EQ (1.0f / (1.0f + 0.4f), 0.71428573f);
    EXPECT_EQ (Palette::accentBlue.darker (0.4f), Palette::accentBlueDark);
}

TEST (Palette, ColourSetsHoldTheirMembersInOrder)
{
    using namespace Palette;
    const juce::Colour aqua{ 0xff00ffff }, skyBlue{ 0xff87cefa };
    const struct
    {
        const char* name;
        const ColourSet& set;
        std::vector<juce::Colour> members;
    } cases[] = {
        { "textDimColours", textDimColours, { textDim } },
        { "textDimBrightColours", textDimBrightColours, { textDim, textBright } },
        { "textFaintDimColours", textFaintDimColours, { textFaint, textDim } },
        { "textDimAquaColours", textDimAquaColours, { textDim, aqua } },
        { "textDimSkyBlueColours", textDimSkyBlueColours, { textDim, skyBlue } },
        { "textDimPinkColours", textDimPinkColours, { textDim, pinkDark } },
        { "textDimGreenColours", textDimGreenColours, { textDim, lightGreenDark } },
        { "textDimBlueColours", textDimBlueColours, { textDim, lightBlueDark } },
        { "textBrightAquaDimColours", textBrightAquaDimColours, { textBright, aqua, textDim } },
        { "lightSkyBlueColours", lightSkyBlueColours, { lightSkyBlue } },
        { "pinkDarkColours", pinkDarkColours, { pinkDark } },
        { "lightGreenDarkColours", lightGreenDarkColours, { lightGreenDark } },
        { "lightBlueDarkColours", lightBlueDarkColours, { lightBlueDark } },
        { "softGreenColours", softGreenColours, { softGreen } },
        { "softMagentaColours", softMagentaColours, { softMagenta } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (c.set.size(), (int) c.members.size());
        for (int i = 0; i < c.set.size(); ++i)
        {
            EXPECT_EQ (c.set[i], c.members[(size_t) i]) << "member " << i;
            EXPECT_EQ (c.set.data() + i, &c.set[i]);
        }
    }
}
} // namespace
