#pragma once

#include "widgets/NumericButtonMatrix.h"

/** A numeric button grid whose first cell reads "Off"; the others count from 1. */
class NumericButtonMatrixWithOff : public NumericButtonMatrix
{
public:
    NumericButtonMatrixWithOff (int rows, int columns, const juce::Colour* cellColours,
                                juce::Colour backgroundColour, juce::Colour outlineColour,
                                juce::Colour gridColour, juce::Font font);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericButtonMatrixWithOff)
};
