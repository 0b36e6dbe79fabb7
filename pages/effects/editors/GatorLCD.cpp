/*
 * Shows the gator's levels as two rows of 16 sprite cells that share one image strip, and passes
 * each cell's change on with its number.
 */
#include "pages/effects/editors/GatorLCD.h"

#include <BinaryData.h>

GatorLCD::GatorLCD()
    : background (juce::ImageCache::getFromMemory (BinaryData::fx_gater_lcd_png,
                                                   BinaryData::fx_gater_lcd_pngSize))
    , levels (BinaryData::lcd_text_21px_levels_png, BinaryData::lcd_text_21px_levels_pngSize, 0.0f,
              8, false)
{
    for (int i = 0; i < numCells; ++i)
    {
        auto* cell = cells.add (new SharedSpriteControl (&levels));
        // The index is captured by value, so each cell keeps its own number.
        cell->onChange = [this, i] (int level)
        {
            if (onCellChange)
                onCellChange (i, level);
        };
        addAndMakeVisible (cell);
    }
}

void GatorLCD::setLevel (int cell, int level)
{
    // For a bad index OwnedArray returns a null pointer, so the check must come first.
    if (juce::isPositiveAndBelow (cell, numCells))
        cells[cell]->setIndex (level);
}

void GatorLCD::paint (juce::Graphics& g)
{
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void GatorLCD::resized()
{
    // At 282 by 51 this leaves 274 by 45: 16 * (2 + 15) = 272 columns, and two rows of 21 with 3
    // between.
    auto inner = getLocalBounds().reduced (4, 3);
    const auto top = inner.removeFromTop (juce::jmin (21, inner.getHeight()));
    const auto bottom = inner.removeFromBottom (juce::jmin (21, inner.getHeight()));
    for (int row = 0; row < 2; ++row)
    {
        auto r = row == 0 ? top : bottom;
        for (int i = 0; i < 16; ++i)
        {
            r.removeFromLeft (2);
            cells[row * 16 + i]->setBounds (r.removeFromLeft (15));
        }
    }
}
