#pragma once

#include "widgets/GestureControl.h"
#include "widgets/NumericIndicatorMatrix.h"

#include <functional>

/** A numbered cell grid in which exactly one cell is lit: the one last clicked or set. */
class NumericButtonMatrix : public GestureControl<NumericIndicatorMatrix>
{
public:
    NumericButtonMatrix (int rows, int columns, const juce::Colour* cellColours,
                         juce::Colour backgroundColour, juce::Colour outlineColour,
                         juce::Colour gridColour, juce::Font font);

    /** Stores the index and lights exactly that cell (none when it is outside the grid); calls
        `onSelect` only when `notify` is true. */
    void setSelectedIndex (int index, bool notify);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    std::function<void (int)> onSelect;

protected:
    /** A click selects the cell under it, even the one already selected. */
    void enabledMouseDown (const juce::MouseEvent& e) override;

private:
    int selectedIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericButtonMatrix)
};
