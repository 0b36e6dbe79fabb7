#pragma once

#include "widgets/GestureControl.h"
#include "widgets/TextIndicatorMatrix.h"

#include <functional>

/** A text cell grid in which exactly one cell is lit; a click selects an enabled cell. */
class TextSelectorMatrix : public GestureControl<TextIndicatorMatrix>
{
public:
    TextSelectorMatrix (int rows, int columns, bool firstRowSingle, const char* const* texts,
                        const juce::Colour* cellColours, juce::Colour backgroundColour,
                        juce::Colour outlineColour, juce::Colour gridColour, juce::Font font);

    /** Ignored when equal to the current selection; otherwise lights exactly that cell (none for
        an index outside the grid, such as -1) and calls `onSelect` only when `notify` is true. */
    void setSelectedIndex (int index, bool notify);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    std::function<void (int)> onSelect;

protected:
    /** Clicks on a disabled cell or on the selected one change nothing. */
    void enabledMouseDown (const juce::MouseEvent& e) override;

private:
    int selectedIndex = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSelectorMatrix)
};
