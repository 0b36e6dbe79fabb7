/*
 * Renders a page component to an image and probes single pixels for the fill, outline, rounded
 * corner and clear margin, then checks that a page smaller than its margins shows no fill.
 */
#include "controls/MainPagesBase.h"
#include "Snapshot.h"
#include "widgets/Palette.h"

#include <gtest/gtest.h>

TEST (MainPagesBase, PaintsARoundedPanelInsetFromThePageEdges)
{
    MainPagesBase page ("Test Page");
    EXPECT_EQ (page.getName(), "Test Page");
    page.setBounds (0, 0, 400, 240);

    const auto image = tarvell::test::renderComponent (page);
    tarvell::test::saveSnapshot (page, "controls_main_pages_base");

    EXPECT_EQ (image.getPixelAt (200, 120), Palette::accentBlue);
    // The one-pixel outline straddles the panel's edge at x = 3, so it lights pixels 2 and 3.
    EXPECT_GT (image.getPixelAt (3, 120).getBrightness(), Palette::accentBlue.getBrightness());
    EXPECT_GT (image.getPixelAt (2, 120).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 120).getAlpha(), 0);        // outside the panel
    EXPECT_EQ (image.getPixelAt (3, 2).getAlpha() < 128, true); // the rounded corner
    // The right edge mirrors the left: 400 - 3 = 397, so the outline lights pixels 396 and 397 and
    // leaves 398 clear.
    EXPECT_EQ (image.getPixelAt (396, 120).getAlpha() > 0, true);
    EXPECT_EQ (image.getPixelAt (398, 120).getAlpha(), 0);
}

TEST (MainPagesBase, ATinyPageDrawsNoInvertedPanel)
{
    MainPagesBase page ("Tiny");
    // Taking 3 pixels from each side of a width of 4 would give 4 - 6 = -2.
    page.setBounds (0, 0, 4, 3);
    const auto image = tarvell::test::renderComponent (page);

    // Forcing alpha to 255 compares colour alone, so a partly covered pixel of the fill colour
    // fails too.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            EXPECT_NE (image.getPixelAt (x, y).withAlpha ((juce::uint8) 255), Palette::accentBlue)
                << x << "," << y;
}
