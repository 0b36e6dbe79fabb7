/*
 * Checks how the page's two lamp captions are really set, by reading back the laid-out glyphs
 * rather than the caption's string. Glyphs are grouped into lines by baseline, and each line's
 * position, text and drawn width are compared with the caption's own font. A failed ASSERT ends
 * the test before any image is saved, while a failed EXPECT still lets the images be written.
 */
#include "Snapshot.h"
#include "model/ProjectTree.h"
#include "pages/modulation/ModulationPage.h"

#include <gtest/gtest.h>

#include <map>

TEST (UsedInModSlotCaption, BreaksOntoTwoUnsqueezedLinesOfItsFontInsideItsBox)
{
    juce::ValueTree tree = buildProjectTree();
    ModulationPage page{ tree };
    page.setBounds (0, 0, 775, 600);

    for (int column = 0; column < 2; ++column)
    {
        SCOPED_TRACE (column);
        auto& caption = page.getLampCaption (column);
        ASSERT_EQ (caption.getBounds(), juce::Rectangle<int> (713, column == 0 ? 14 : 182, 46, 32));

        const auto glyphs = caption.getTextLayout();
        const auto font = caption.getFont();
        std::map<float, juce::String> lines; // by baseline
        std::map<float, float> widths;
        for (auto& glyph : glyphs)
        {
            EXPECT_TRUE (caption.getLocalBounds().toFloat().contains (glyph.getBounds()));
            EXPECT_FLOAT_EQ (glyph.getBounds().getHeight(), font.getHeight());
            // Glyphs of one line must share exactly the same baseline float; any difference would
            // open another entry and fail the count below.
            lines[glyph.getBaselineY()] << juce::String::charToString (glyph.getCharacter());
        }
        ASSERT_EQ (lines.size(), 2u);
        // The map sorts by y, so begin() is the upper line. Where the text breaks is left open:
        // "Used in" over "mod slot" passes, as does "Used" over "in mod slot".
        EXPECT_EQ (lines.begin()->second.trim() + " " + lines.rbegin()->second.trim(),
                   "Used in mod slot");
        // The two lines share the 32 pixels of the box without crowding: a full line height
        // apart, each as wide as the font sets it.
        EXPECT_GE (lines.rbegin()->first - lines.begin()->first, font.getHeight());
        for (auto& [baseline, text] : lines)
        {
            SCOPED_TRACE (text);
            // Inverted start values let the first visible glyph set both edges.
            float left = 1.0e6f, right = -1.0e6f;
            for (auto& glyph : glyphs)
                if (glyph.getBaselineY() == baseline && !glyph.isWhitespace())
                {
                    left = juce::jmin (left, glyph.getLeft());
                    right = juce::jmax (right, glyph.getRight());
                }
            EXPECT_NEAR (right - left, font.getStringWidthFloat (text.trim()), 0.5f);
        }
    }

    // The captions above their lamps, as a musician sees them at 100 % and 150 %.
    for (const float scale : { 1.0f, 1.5f })
    {
        const auto image = tarvell::test::renderComponent (page, scale);
        // Spans both captions, y 14 to 214, before scaling.
        const auto column = juce::Rectangle<int> (683, 4, 86, 344).toFloat() * scale;
        tarvell::test::saveImage (image.getClippedImage (column.toNearestInt()),
                                  "modulation_used_in_mod_slot_captions_"
                                      + juce::String (juce::roundToInt (scale * 100)));
    }
}
