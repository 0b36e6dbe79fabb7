/*
 * Makes one lamp child per cell, places the lamps in resized() and draws the lines between them in
 * paint(). The array owns the lamps in row order, so row r, column c is lamp r * columns + c.
 */
#include "widgets/OvalLampMatrix.h"

OvalLampMatrix::OvalLampMatrix (int numColumns, int numRows, juce::Colour lampColour,
                                juce::Colour grid)
    : gridColour (grid)
    , rows (juce::jmax (0, numRows))
    , columns (juce::jmax (0, numColumns))
{
    for (int i = 0; i < rows * columns; ++i)
        addAndMakeVisible (lamps.add (new OvalIndicatorLamp (lampColour)));
}

void OvalLampMatrix::setLampOn (int index, bool on)
{
    // OwnedArray returns null for an index outside it, which serves as the range check.
    if (auto* lamp = lamps[index])
        lamp->setOn (on);
}

bool OvalLampMatrix::isLampOn (int index) const
{
    auto* lamp = lamps[index];
    return lamp != nullptr && lamp->isOn();
}

void OvalLampMatrix::resized()
{
    // An empty grid has no lamps to place, and the divisions below need counts above 0.
    if (rows == 0 || columns == 0)
        return;

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto rowHeight = (int) (height / (float) rows);
    const auto columnWidth = (int) (width / (float) columns);
    auto rowTop = 0;

    for (int r = 0; r < rows; ++r)
    {
        const auto thisRowHeight = juce::jmin (getHeight() - rowTop, rowHeight);

        // Column starts come from the full width, so rounding does not build up: 101 pixels over 3
        // columns start at 0, 33 and 67. The 4 pixel inset on each side leaves room for the grid
        // lines, and jmax stops tiny cells from getting a negative size.
        for (int c = 0; c < columns; ++c)
            lamps[r * columns + c]->setBounds ((int) ((float) c * width / (float) columns) + 4,
                                               rowTop + 4, juce::jmax (0, columnWidth - 8),
                                               juce::jmax (0, thisRowHeight - 8));

        rowTop += thisRowHeight;
    }
}

void OvalLampMatrix::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    g.setColour (gridColour);

    for (int i = 1; i < rows; ++i)
        g.drawHorizontalLine ((int) ((float) i * height / (float) rows), 0.0f, width);

    for (int i = 1; i < columns; ++i)
        g.drawVerticalLine ((int) ((float) i * width / (float) columns), 0.0f, height);
}
