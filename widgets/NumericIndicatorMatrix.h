#pragma once

#include "widgets/CellGridComponent.h"

/** A grid of numbered cells ("1", "2", ... in row order), each lit or unlit. */
class NumericIndicatorMatrix : public CellGridComponent
{
public:
    /** `cellColours` points to two colours, unlit and lit; the caller keeps them alive (usually a
        palette colour set). */
    NumericIndicatorMatrix (int rows, int columns, const juce::Colour* cellColours,
                            juce::Colour backgroundColour, juce::Colour outlineColour,
                            juce::Colour gridColour, juce::Font font);

    /** The text a cell shows. */
    juce::String getCellText (int index) const;

    void paint (juce::Graphics& g) override;

protected:
    const juce::Colour* cellColours = nullptr;
    bool offFirst = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericIndicatorMatrix)
};
