/*
 * Checks the palette by measurement and not only by value. The luminance and contrast helpers turn
 * colours into numbers, which the first tests hold against least ratios for texts, colour sets and
 * backgrounds. Both helpers ignore alpha, so their results describe the screen only because
 * another test requires the listed colours to be opaque. The last tests recompute the derived
 * colours from their bases and compare the colour sets member by member, in order.
 */
#include "widgets/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
struct NamedColour
{
    const char* name;
    juce::Colour colour;
};

// Built at first use: the palette's constants are made during the static initialisation of
// another file.
const std::vector<NamedColour>& everyColour()
{
    // Filled once, on the first call, and then shared; callers get a reference that stays valid
    // until the program ends. A colour missing here is not checked for opacity.
    static const std::vector<NamedColour> colours = {
        { "windowBackground", Palette::windowBackground },
        { "offWhite", Palette::offWhite },
        { "black", Palette::black },
        { "darkGrey", Palette::darkGrey },
        { "lightGrey", Palette::lightGrey },
        { "grey", Palette::grey },
        { "veryLightGrey", Palette::veryLightGrey },
        { "warning", Palette::warning },
        { "error", Palette::error },
        { "scrollbar", Palette::scrollbar },
        { "panelBackground", Palette::panelBackground },
        { "editorBackground", Palette::editorBackground },
        { "sectionBackground", Palette::sectionBackground },
        { "accentBlue", Palette::accentBlue },
        { "accentBlueDark", Palette::accentBlueDark },
        { "textBright", Palette::textBright },
        { "textDim", Palette::textDim },
        { "textFaint", Palette::textFaint },
        { "pureBlack", Palette::pureBlack },
        { "mediumBlue", Palette::mediumBlue },
        { "lightSkyBlue", Palette::lightSkyBlue },
        { "barFill", Palette::barFill },
        { "barBackground", Palette::barBackground },
        { "outlineGrey", Palette::outlineGrey },
        { "controlGrey", Palette::controlGrey },
        { "silver", Palette::silver },
        { "gradientGrey", Palette::gradientGrey },
        { "darkPanelGrey", Palette::darkPanelGrey },
        { "deepBlue", Palette::deepBlue },
        { "blueGrey", Palette::blueGrey },
        { "tealGreen", Palette::tealGreen },
        { "softViolet", Palette::softViolet },
        { "softGreen", Palette::softGreen },
        { "softMagenta", Palette::softMagenta },
        { "pink", Palette::pink },
        { "lightGreen", Palette::lightGreen },
        { "lightBlue", Palette::lightBlue },
        { "pinkDark", Palette::pinkDark },
        { "lightGreenDark", Palette::lightGreenDark },
        { "lightBlueDark", Palette::lightBlueDark },
        { "deepPink", Palette::deepPink },
        { "waveformAqua", Palette::waveformAqua },
    };
    return colours;
}

/** Relative luminance of an opaque colour, as the usual contrast rules for screen text define
    it. */
double luminance (juce::Colour colour)
{
    // Undoes the screen's gamma curve, since luminance adds up light and not channel values. Dark
    // channels take the straight part of the curve: 10 gives 0.0392 and is divided by 12.92, while
    // 11 gives 0.0431 and goes through the power. A middle value of 128 yields about 0.216, not a
    // half.
    const auto linear = [] (juce::uint8 channel)
    {
        const auto v = channel / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow ((v + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so black gives 0 and white gives 1. Green counts most and blue
    // least, as the eye sees them.
    return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen())
           + 0.0722 * linear (colour.getBlue());
}

// The order of the arguments does not matter, because the lighter colour always goes on top. The
// 0.05 keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21, the largest
// ratio, and equal colours give 1.
double contrast (juce::Colour a, juce::Colour b)
{
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

// The backgrounds the editor draws its texts and lamps on.
const std::vector<NamedColour>& backgrounds()
{
    static const std::vector<NamedColour> colours = {
        { "editorBackground", Palette::editorBackground },
        { "sectionBackground", Palette::sectionBackground },
        { "panelBackground", Palette::panelBackground },
    };
    return colours;
}

TEST (Palette, TextColoursAreLegibleOnEveryBackgroundAndKeepTheirOrder)
{
    // 4.5:1 is the usual least contrast for text of normal size.
    const NamedColour texts[] = {
        { "textBright", Palette::textBright }, { "textDim", Palette::textDim },
        { "textFaint", Palette::textFaint },   { "offWhite", Palette::offWhite },
        { "warning", Palette::warning },
    };
    for (const auto& text : texts)
        for (const auto& background : backgrounds())
        {
            SCOPED_TRACE (std::string (text.name) + " on " + background.name);
            // On a background of luminance 0.05, the limit set by the test of the backgrounds
            // below, a text needs at least 0.1 * 4.5 - 0.05 = 0.40. Lightening a background can
            // thus fail a text that was not touched.
            EXPECT_GE (contrast (text.colour, background.colour), 4.5);
        }

    // Bright, dim and faint text read as three steps of one colour.
    EXPECT_GT (luminance (Palette::textBright), luminance (Palette::textDim));
    // Together with the line above, this also puts bright over faint.
    EXPECT_GT (luminance (Palette::textDim), luminance (Palette::textFaint));
}

TEST (Palette, EveryColourSetMemberStandsOutFromEveryBackground)
{
    // The members are states of lamps and labels; 3:1 is the usual least contrast for parts of
    // a control and for large text.
    const struct
    {
        const char* name;
        // A reference, so the member addresses and values belong to the palette's own set.
        const ColourSet& set;
    } sets[] = {
        { "textDimColours", Palette::textDimColours },
        { "textDimBrightColours", Palette::textDimBrightColours },
        { "textFaintDimColours", Palette::textFaintDimColours },
        { "textDimAquaColours", Palette::textDimAquaColours },
        { "textDimSkyBlueColours", Palette::textDimSkyBlueColours },
        { "textDimPinkColours", Palette::textDimPinkColours },
        { "textDimGreenColours", Palette::textDimGreenColours },
        { "textDimBlueColours", Palette::textDimBlueColours },
        { "textBrightAquaDimColours", Palette::textBrightAquaDimColours },
        { "lightSkyBlueColours", Palette::lightSkyBlueColours },
        { "pinkDarkColours", Palette::pinkDarkColours },
        { "lightGreenDarkColours", Palette::lightGreenDarkColours },
        { "lightBlueDarkColours", Palette::lightBlueDarkColours },
        { "softGreenColours", Palette::softGreenColours },
        { "softMagentaColours", Palette::softMagentaColours },
    };
    for (const auto& s : sets)
        for (int i = 0; i < s.set.size(); ++i)
            for (const auto& background : backgrounds())
            {
                SCOPED_TRACE (std::string (s.name) + " member " + std::to_string (i) + " on "
                              + background.name);
                // The lower ratio asks for a luminance of 0.25 on a background of 0.05. It applies
                // to unlit members too, so an unlit lamp must stay visible on all three
                // backgrounds.
                EXPECT_GE (contrast (s.set[i], background.colour), 3.0);
            }
}

TEST (Palette, BackgroundsAreDarkAndSectionsStandOutFromTheEditor)
{
    for (const auto& background : backgrounds())
    {
        SCOPED_TRACE (background.name);
        // For a neutral grey the limit falls between channel values 63, at about 0.0497, and 64,
        // at about 0.0513.
        EXPECT_LT (luminance (background.colour), 0.05);
    }
    EXPECT_LT (luminance (Palette::editorBackground), luminance (Palette::sectionBackground));
    EXPECT_LT (luminance (Palette::editorBackground), luminance (Palette::panelBackground));
    // Being lighter is not enough; the step must also be visible. With an editor background of
    // luminance 0.01, a section would need at least 0.06 * 1.15 - 0.05 = 0.019.
    EXPECT_GE (contrast (Palette::sectionBackground, Palette::editorBackground), 1.15);

    // The maker's "black" is a near-black grey, not pure black.
    EXPECT_EQ (Palette::black.getRed(), Palette::black.getGreen());
    EXPECT_EQ (Palette::black.getGreen(), Palette::black.getBlue());
    EXPECT_NE (Palette::black, Palette::pureBlack);
    // Equal channels make it a grey, and this limit allows values up to 25.
    EXPECT_LT (luminance (Palette::black), 0.01);
}

TEST (Palette, ErrorReadsAsRedAndWarningAsOrange)
{
    const auto error = Palette::error.getHue();
    // Hue runs in a circle from 0 to 1 with red at the seam, so a red may lie just above 0 or just
    // below 1. The two limits allow about 7 degrees on either side.
    EXPECT_TRUE (error < 0.02f || error > 0.98f) << error;
    // A grey also reports a hue of 0, so the hue test alone would accept it as red.
    EXPECT_GT (Palette::error.getSaturation(), 0.5f);
    const auto warning = Palette::warning.getHue();
    // The range from 0.04 to 0.12 is about 14 to 43 degrees, which starts above the band accepted
    // for red, so the two colours cannot share a hue.
    EXPECT_GT (warning, 0.04f);
    EXPECT_LT (warning, 0.12f);
}

TEST (Palette, OnlyTheTransparentColourLetsTheBackgroundThrough)
{
    for (const auto& c : everyColour())
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (c.colour.isOpaque());
    }
    // The transparent colour is left out of everyColour, where the opacity check would fail it.
    EXPECT_TRUE (Palette::transparent.isTransparent());
}

// A darker colour scales every channel by 1 / (1 + amount); a brighter one scales the distance
// to white by the same factor. The framework works in 32-bit float and truncates, and the
// widgets compare colours exactly, so each derived colour must be the framework's own result.
TEST (Palette, DerivedColoursAreTheirBaseDarkenedOrBrightenedBySingleSteps)
{
    enum Direction
    {
        darker,
        brighter
    };
    const struct
    {
        const char* name;
        juce::Colour derived, base;
        // Kept as a float because it is handed to the framework's own functions below, whose exact
        // result depends on that precision.
        float amount;
        Direction direction;
    } cases[] = {
        { "accentBlueDark", Palette::accentBlueDark, Palette::accentBlue, 0.4f, darker },
        { "textDim", Palette::textDim, Palette::textBright, 0.4f, darker },
        { "textFaint", Palette::textFaint, Palette::textBright, 0.6f, darker },
        { "pinkDark", Palette::pinkDark, Palette::pink, 0.4f, darker },
        { "lightGreenDark", Palette::lightGreenDark, Palette::lightGreen, 0.4f, darker },
        { "lightBlueDark", Palette::lightBlueDark, Palette::lightBlue, 0.4f, darker },
        { "waveformAqua", Palette::waveformAqua, juce::Colours::aquamarine, 0.4f, brighter },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Worked out in double, apart from the framework's float arithmetic, so this is an
        // independent estimate of the channels.
        const auto factor = 1.0 / (1.0 + c.amount);
        const juce::uint8 base[] = { c.base.getRed(), c.base.getGreen(), c.base.getBlue() };
        const juce::uint8 derived[] = { c.derived.getRed(), c.derived.getGreen(),
                                        c.derived.getBlue() };
        for (int i = 0; i < 3; ++i)
        {
            // Darkening a channel of 200 by 0.4 gives 142.86, cut to 142. Brightening aquamarine's
            // red of 127 leaves 255 - 128 / 1.4 = 163.57, cut to 163.
            const auto expected =
                c.direction == darker ? base[i] * factor : 255.0 - (255 - base[i]) * factor;
            // One step of tolerance absorbs a difference between float and double near a whole
            // number. The exact comparison follows after the loop.
            EXPECT_NEAR (derived[i], std::floor (expected), 1.0) << "channel " << i;
        }
        EXPECT_EQ (c.derived.getAlpha(), c.base.getAlpha());
        EXPECT_EQ (c.derived,
                   c.direction == darker ? c.base.darker (c.amount) : c.base.brighter (c.amount));
    }

    // The factor for 0.4 is the float 0.71428573, not the double 0.714285714...
    EXPECT_EQ (1.0f / (1.0f + 0.4f), 0.71428573f);
}

TEST (Palette, ColourSetsHoldTheirMembersInOrder)
{
    using namespace Palette;
    // Written out as literals with alpha first, so the expected members do not depend on a palette
    // constant.
    const juce::Colour aqua{ 0xff00ffff }, skyBlue{ 0xff87cefa };
    const struct
    {
        const char* name;
        const ColourSet& set;
        // The position counts as much as the colour: widgets pick a member by index, so swapping
        // two members would swap two states.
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
        // Must come before the loop, which indexes both lists by the set's size; a shorter list of
        // expected members would be read past its end. A failure ends the whole test, so later
        // sets go unchecked.
        ASSERT_EQ (c.set.size(), (int) c.members.size());
        for (int i = 0; i < c.set.size(); ++i)
        {
            EXPECT_EQ (c.set[i], c.members[(size_t) i]) << "member " << i;
            // Requires the members to lie next to each other in memory and the index operator to
            // return the stored member itself, not a copy.
            EXPECT_EQ (c.set.data() + i, &c.set[i]);
        }
    }
}
} // namespace
