/*
 * Sets up a plain button matrix and then switches on offFirst, so getCellText gives "Off" for cell
 * 0 and the bare index elsewhere: cell 1 reads "1", not "2".
 */
#include "widgets/NumericButtonMatrixWithOff.h"

NumericButtonMatrixWithOff::NumericButtonMatrixWithOff (int numRows, int numColumns,
                                                        const juce::Colour* colours,
                                                        juce::Colour background,
                                                        juce::Colour outline, juce::Colour grid,
                                                        juce::Font fontToUse)
    : NumericButtonMatrix (numRows, numColumns, colours, background, outline, grid, fontToUse)
{
    offFirst = true;
}
