/*
 * Draws a filled, outlined panel with a bold title, using only the size of the bounds, so callers
 * pass local bounds that start at 0, 0.
 */
#include "pages/perform/PerformPanel.h"

#include "widgets/Palette.h"

void paintPerformPanel (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& title)
{
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    // A 200 by 100 area gives a 196 by 96 panel; below 4 pixels the size stops at 0.
    const auto panel = juce::Rectangle<float> (2.0f, 2.0f, (float) juce::jmax (0, w - 4),
                                               (float) juce::jmax (0, h - 4));
    g.setColour (Palette::accentBlueDark);
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (Palette::textDim);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (title, juce::Rectangle<int> (14, 2, juce::jmax (0, w - 28), juce::jmin (h - 4, 30)),
                juce::Justification::left);
}
