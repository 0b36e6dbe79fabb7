#include "widgets/NumericButtonMatrix.h"

NumericButtonMatrix::NumericButtonMatrix (int numRows, int numColumns, const juce::Colour* colours,
                                          juce::Colour background, juce::Colour outline,
                                          juce::Colour grid, juce::Font fontToUse)
    : GestureControl (numRows, numColumns, colours, background, outline, grid, fontToUse)
{
}

void NumericButtonMatrix::setSelectedIndex (int index, bool notify)
{
    selectedIndex = index;
    lightOnly (index);
    repaint();

    if (notify && onSelect)
        onSelect (index);
}

void NumericButtonMatrix::enabledMouseDown (const juce::MouseEvent& e)
{
    if (const auto cell = cellAt (e.getPosition()))
        setSelectedIndex (cell->row * columns + cell->column, true);
}
