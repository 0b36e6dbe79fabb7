#pragma once

#include "widgets/IndicatorLamp.h"

/** A lamp drawn as the circle inscribed in the largest centred square of its bounds. */
class OvalIndicatorLamp : public IndicatorLamp
{
public:
    explicit OvalIndicatorLamp (juce::Colour lampColour);

    /** The square whose inscribed circle is the lamp. */
    juce::Rectangle<int> getLampSquare() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OvalIndicatorLamp)
};
