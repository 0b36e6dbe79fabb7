/*
 * Fills a circle in the lamp colour when on and paints nothing when off. Bounds of 30 by 20 give a
 * 20 pixel square at x 5, y 0.
 */
#include "widgets/OvalIndicatorLamp.h"

OvalIndicatorLamp::OvalIndicatorLamp (juce::Colour colour)
    : IndicatorLamp (colour)
{
}

juce::Rectangle<int> OvalIndicatorLamp::getLampSquare() const
{
    const auto s = juce::jmin (getWidth(), getHeight());
    return { (getWidth() - s) / 2, (getHeight() - s) / 2, s, s };
}

void OvalIndicatorLamp::paint (juce::Graphics& g)
{
    if (!on)
        return;

    g.setColour (lampColour);
    g.fillEllipse (getLampSquare().toFloat());
}
