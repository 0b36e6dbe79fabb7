/*
 * Paints the shared page background, a filled rounded panel with its outline drawn over it.
 */
#include "controls/MainPagesBase.h"

#include "widgets/Palette.h"

MainPagesBase::MainPagesBase (const juce::String& name)
    : juce::Component (name)
{
}

void MainPagesBase::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // Leaves 3 pixels free at each side and 2 above and below; the clamps keep a tiny page from
    // getting a negative size.
    const juce::Rectangle<float> panel ((float) bounds.getX() + 3.0f, (float) bounds.getY() + 2.0f,
                                        (float) juce::jmax (bounds.getWidth() - 6, 0),
                                        (float) juce::jmax (bounds.getHeight() - 4, 0));

    g.setColour (Palette::accentBlue);
    g.fillRoundedRectangle (panel, 5.0f);
    g.setColour (Palette::textBright);
    g.drawRoundedRectangle (panel, 5.0f, 1.0f);
}
