#pragma once

#include "widgets/OvalIndicatorLamp.h"

/** A grid of round lamps separated by interior grid lines; lamps are numbered row by row. */
class OvalLampMatrix : public juce::Component
{
public:
    OvalLampMatrix (int columns, int rows, juce::Colour lampColour, juce::Colour gridColour);

    int getNumLamps() const noexcept { return lamps.size(); }
    /** The lamp at an index, or null outside the grid. */
    OvalIndicatorLamp* getLamp (int index) const { return lamps[index]; }

    /** Ignored for an index outside the grid; repaints that lamp only when it changes. */
    void setLampOn (int index, bool on);
    bool isLampOn (int index) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour gridColour;

private:
    const int rows;
    const int columns;
    juce::OwnedArray<OvalIndicatorLamp> lamps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OvalLampMatrix)
};
