// Renders the palette, the colour sets, the font styles and the shared drawings into one sheet
// for a person to look at.
#include "Snapshot.h"
#include "widgets/Drawables.h"
#include "widgets/Fonts.h"
#include "widgets/Palette.h"

#include <gtest/gtest.h>

namespace
{
// The test itself checks only that the file was saved. The blocks sit at fixed heights: swatches
// from 12, sets from 262, then fonts and drawings side by side from 380. A table that grows can
// therefore run into the block below it.
TEST (LookSheet, RendersPaletteFontsAndDrawings)
{
    using namespace Palette;
    const std::pair<const char*, juce::Colour> colours[] = {
        { "windowBackground", windowBackground },
        { "offWhite", offWhite },
        { "black", black },
        { "darkGrey", darkGrey },
        { "lightGrey", lightGrey },
        { "grey", grey },
        { "veryLightGrey", veryLightGrey },
        { "warning", warning },
        { "error", error },
        { "scrollbar", scrollbar },
        { "panelBackground", panelBackground },
        { "editorBackground", editorBackground },
        { "sectionBackground", sectionBackground },
        { "accentBlue", accentBlue },
        { "accentBlueDark", accentBlueDark },
        { "textBright", textBright },
        { "textDim", textDim },
        { "textFaint", textFaint },
        { "pureBlack", pureBlack },
        { "mediumBlue", mediumBlue },
        { "lightSkyBlue", lightSkyBlue },
        { "barFill", barFill },
        { "barBackground", barBackground },
        { "outlineGrey", outlineGrey },
        { "controlGrey", controlGrey },
        { "silver", silver },
        { "gradientGrey", gradientGrey },
        { "darkPanelGrey", darkPanelGrey },
        { "deepBlue", deepBlue },
        { "blueGrey", blueGrey },
        { "tealGreen", tealGreen },
        { "softViolet", softViolet },
        { "softGreen", softGreen },
        { "softMagenta", softMagenta },
        { "pink", pink },
        { "lightGreen", lightGreen },
        { "lightBlue", lightBlue },
        { "pinkDark", pinkDark },
        { "lightGreenDark", lightGreenDark },
        { "lightBlueDark", lightBlueDark },
        { "deepPink", deepPink },
        { "waveformAqua", waveformAqua },
    };
    // Holds pointers so that the sets are read in place.
    const std::pair<const char*, const ColourSet*> sets[] = {
        { "textDimColours", &textDimColours },
        { "textDimBrightColours", &textDimBrightColours },
        { "textFaintDimColours", &textFaintDimColours },
        { "textDimAquaColours", &textDimAquaColours },
        { "textDimSkyBlueColours", &textDimSkyBlueColours },
        { "textDimPinkColours", &textDimPinkColours },
        { "textDimGreenColours", &textDimGreenColours },
        { "textDimBlueColours", &textDimBlueColours },
        { "textBrightAquaDimColours", &textBrightAquaDimColours },
        { "lightSkyBlueColours", &lightSkyBlueColours },
        { "pinkDarkColours", &pinkDarkColours },
        { "lightGreenDarkColours", &lightGreenDarkColours },
        { "lightBlueDarkColours", &lightBlueDarkColours },
        { "softGreenColours", &softGreenColours },
        { "softMagentaColours", &softMagentaColours },
    };
    // Indexed by style number, so the order must follow the styles and there must be at least
    // numFontStyles names, or the font loop would read past the end.
    const char* const styleNames[] = { "getBoldFont28",     "getSemiboldFont20",
                                       "getSemiboldFont18", "getSemiboldFont16",
                                       "getRegularFont14",  "getSemiboldFont14",
                                       "getRegularFont15",  "getRegularFont12",
                                       "getRegularFont10",  "getRegularFont9" };

    juce::Image sheet (juce::Image::ARGB, 1200, 760, true);
    juce::Graphics g (sheet);
    g.fillAll (editorBackground);

    // Colour swatches, six to a row.
    for (size_t i = 0; i < std::size (colours); ++i)
    {
        // The remainder gives the column and the quotient the row: index 13 lands in column 1, row
        // 2, at x 208 and y 80. The 42 colours fill seven rows and end at 244; an eighth row would
        // end at 278 and overlap the sets.
        const auto x = 12 + (int) (i % 6) * 196, y = 12 + (int) (i / 6) * 34;
        g.setColour (colours[i].second);
        g.fillRect (x, y, 28, 28);
        g.setColour (textDim);
        // The outline keeps a swatch visible when its colour equals the sheet's background, as
        // editorBackground does.
        g.drawRect (x, y, 28, 28);
        g.setColour (textBright);
        g.setFont (getRegularFont12());
        g.drawText (colours[i].first, x + 34, y, 160, 14, juce::Justification::left);
        g.setColour (textDim);
        // With alpha included the value has eight digits, and in lower case it reads like a
        // literal in code, such as 0xff87cefa. The name and this line, 14 pixels each, fill the
        // swatch's height of 28.
        g.drawText ("0x" + colours[i].second.toDisplayString (true).toLowerCase(), x + 34, y + 14,
                    160, 14, juce::Justification::left);
    }

    // Colour sets: every member writes the set's name, lit states on section panels.
    auto y = 262;
    for (size_t i = 0; i < std::size (sets); ++i)
    {
        // Three sets to a row, so the fifteen sets take five rows, the last one from 350 to 370. A
        // sixth row would reach 392 and cover the first font sample.
        const auto x = 12 + (int) (i % 3) * 390, top = y + (int) (i / 3) * 22;
        g.setColour (sectionBackground);
        g.fillRect (x, top, 384, 20);
        g.setFont (getRegularFont14());
        auto textX = x + 6;
        for (int m = 0; m < sets[i].second->size(); ++m)
        {
            g.setColour ((*sets[i].second)[m]);
            const juce::String text =
                m == 0 ? juce::String (sets[i].first) : juce::String ("[") + juce::String (m) + "]";
            g.drawText (text, textX, top, 240, 20, juce::Justification::centredLeft);
            // The first member needs room for the set's name, the later ones only for an index. A
            // set of three members thus writes at 6, 206 and 246 pixels from the panel's left
            // edge.
            textX += m == 0 ? 200 : 40;
        }
    }

    // Font styles.
    y = 380;
    for (int style = 0; style < numFontStyles; ++style)
    {
        const auto font = getStyleFont (style);
        g.setFont (font);
        g.setColour (textBright);
        g.drawText (juce::String (style) + "  " + styleNames[style]
                        + "  Oscillator 1 - Filter Env Amount 0123456789",
                    12, y, 620, (int) font.getHeight() + 4, juce::Justification::centredLeft);
        // The step is 2 pixels more than the text box is high, so the samples never overlap: a
        // font 28 high gets a box of 32 and moves y by 34.
        y += (int) font.getHeight() + 6;
    }

    // Drawings at their own size on the panels they sit on.
    g.setColour (sectionBackground);
    g.fillRect (640, 380, 548, 368);
    const std::shared_ptr<juce::Drawable> drawings[] = { getFilterRoutingSeriesDrawable(),
                                                         getLevelsRoutingDrawable(),
                                                         getCheckMarkDrawable(),
                                                         getCheckMarkOverDrawable() };
    // The last argument is the opacity. These four are drawn unscaled, so their positions alone
    // have to keep them apart.
    drawings[0]->drawAt (g, 648.0f, 388.0f, 1.0f);
    drawings[1]->drawAt (g, 924.0f, 388.0f, 1.0f);
    drawings[2]->drawAt (g, 1070.0f, 388.0f, 1.0f);
    drawings[3]->drawAt (g, 1100.0f, 388.0f, 1.0f);
    // This drawing is scaled to fit the rectangle with its proportions kept, and centred in what
    // remains.
    getOscillatorSwirlsDrawable (lightSkyBlue)
        ->drawWithin (g, { 924.0f, 490.0f, 256.0f, 136.0f }, juce::RectanglePlacement::centred,
                      1.0f);
    auto iconX = 924.0f;
    // Six icons 42 pixels apart start at 924 to 1134, and the panel ends at 1188. An icon wider
    // than 42 would touch its neighbour.
    for (auto icon :
         { getWaveformSineDrawable (textBright), getWaveformSawtoothDrawable (lightSkyBlue),
           getWaveform3To7Drawable (pinkDark), getWaveformBellFm1Drawable (waveformAqua),
           getWaveformRetroDrawable (softGreen), getWaveformOrgan2Drawable (warning) })
    {
        icon->drawAt (g, iconX, 650.0f, 1.0f);
        iconX += 42.0f;
    }

    const auto file = tarvell::test::saveImage (sheet, "widgets_palette_fonts_drawings");
    EXPECT_TRUE (file.existsAsFile());
}
} // namespace
