#pragma once

#include "widgets/CellGridComponent.h"

#include <vector>

/** A grid of text cells, each normal, lit or disabled. With `firstRowSingle` the first row is
    one cell across the whole width, and the grid holds columns × (rows − 1) + 1 cells. */
class TextIndicatorMatrix : public CellGridComponent
{
public:
    /** `texts` holds one C string per cell in cell order; a shorter list may end with a null
        entry, and cells without a text stay blank. The strings are copied. `cellColours` points
        to three colours (normal, lit, disabled) that the caller keeps alive. */
    TextIndicatorMatrix (int rows, int columns, bool firstRowSingle, const char* const* texts,
                         const juce::Colour* cellColours, juce::Colour backgroundColour,
                         juce::Colour outlineColour, juce::Colour gridColour, juce::Font font);

    bool isFirstRowSingle() const noexcept { return firstRowSingle; }

    /** Repaints only on a change; an index outside the grid is ignored. */
    void setCellDisabled (int index, bool shouldBeDisabled);
    bool isCellDisabled (int index) const;

    /** The cell index under a local point, or -1. */
    int cellIndexAt (juce::Point<int> position) const;

    void paint (juce::Graphics& g) override;

    int cellPaddingX = 5;
    int cellPaddingY = 1;

protected:
    const bool firstRowSingle;
    juce::StringArray texts;
    const juce::Colour* cellColours = nullptr;
    std::vector<bool> disabled;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextIndicatorMatrix)
};
