/*
 * Paints a caption over an optional solid fill, squeezing or wrapping the text to fit its bounds.
 */
#include "widgets/FittedTextIndicator.h"

void FittedTextIndicator::paint (juce::Graphics& g)
{
    if (!fillColour.isTransparent())
        g.fillAll (fillColour);

    applyTextColour (g);
    g.setFont (font);
    g.drawFittedText (text, getLocalBounds().reduced (4, 0), juce::Justification (justification), 2,
                      0.0f);
}
