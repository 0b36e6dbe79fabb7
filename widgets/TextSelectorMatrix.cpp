/*
 * Keeps one selected index for clicks and code alike, both passing through setSelectedIndex.
 */
#include "widgets/TextSelectorMatrix.h"

TextSelectorMatrix::TextSelectorMatrix (int numRows, int numColumns, bool singleFirstRow,
                                        const char* const* cellTexts, const juce::Colour* colours,
                                        juce::Colour background, juce::Colour outline,
                                        juce::Colour grid, juce::Font fontToUse)
    : GestureControl (numRows, numColumns, singleFirstRow, cellTexts, colours, background, outline,
                      grid, fontToUse)
{
}

void TextSelectorMatrix::setSelectedIndex (int index, bool notify)
{
    if (index == selectedIndex)
        return;

    // Stored before onSelect runs, so a callback that reads getSelectedIndex gets the new value.
    selectedIndex = index;
    lightOnly (index);
    repaint();

    if (notify && onSelect)
        onSelect (index);
}

void TextSelectorMatrix::enabledMouseDown (const juce::MouseEvent& e)
{
    const auto index = cellIndexAt (e.getPosition());

    // Without the first test, a click that hits no cell would pass -1 on and clear the selection.
    // Disabled cells are refused only here; setSelectedIndex itself accepts them.
    if (index < 0 || isCellDisabled (index))
        return;

    setSelectedIndex (index, true);
}
