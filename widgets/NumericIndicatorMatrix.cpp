/*
 * Paints a grid of numbers from back to front: background, grid lines, cell texts, then the
 * outline over them. The cell's flag in lit picks one of the caller's two colours for its text.
 */
#include "widgets/NumericIndicatorMatrix.h"

// Both counts are raised to 0 before they are multiplied, so -2 by -3 gives 0 cells, not 6.
NumericIndicatorMatrix::NumericIndicatorMatrix (int numRows, int numColumns,
                                                const juce::Colour* colours,
                                                juce::Colour background, juce::Colour outline,
                                                juce::Colour grid, juce::Font fontToUse)
    : CellGridComponent (numRows, numColumns, juce::jmax (0, numRows) * juce::jmax (0, numColumns),
                         background, outline, grid, fontToUse)
    , cellColours (colours)
{
}

juce::String NumericIndicatorMatrix::getCellText (int index) const
{
    if (offFirst)
        return index == 0 ? juce::String ("Off") : juce::String (index);

    return juce::String (index + 1);
}

void NumericIndicatorMatrix::paint (juce::Graphics& g)
{
    paintBackground (g);
    paintGridLines (g, true);

    // Without colours the numbers are left out, but the background, lines and outline are still
    // drawn.
    if (cellColours != nullptr)
    {
        const auto area = getGridArea();
        const auto cw = getCellWidth();
        const auto ch = getCellHeight();
        g.setFont (font);

        for (int index = 0; index < getNumCells(); ++index)
        {
            // With 4 columns, index 6 lands in row 1, column 2.
            const auto row = index / columns;
            const auto column = index % columns;
            g.setColour (cellColours[lit[(size_t) index] ? 1 : 0]);
            g.drawText (
                getCellText (index),
                juce::Rectangle<int> (area.getX() + column * cw, area.getY() + row * ch, cw, ch),
                juce::Justification::centred, true);
        }
    }

    paintOutline (g);
}
