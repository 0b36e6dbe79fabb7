#pragma once

#include "widgets/GestureControl.h"
#include "widgets/NumericTextIndicator.h"

#include <functional>

/** An integer chooser between minimum and maximum: drag (one step per 3 pixels, up = more,
    clamped), wheel (one step per notch, clamped) or, with popupOnClick, a menu of every value.
    A user's change calls onChange with the new value; setValue never does. */
class NumericTextControl : public GestureControl<NumericTextIndicator>
{
public:
    /** The text is always centred; the initial value is stored as given. A maximum below the
        minimum is taken as the minimum. */
    NumericTextControl (juce::String format, int numColours, const juce::Colour* colours,
                        int minimum, int maximum, int initialValue, juce::Font font,
                        int displayOffset);

    int getMinimum() const noexcept { return minimum; }
    int getMaximum() const noexcept { return maximum; }

    /** One item per value from minimum to maximum: id = value - minimum + 1, the formatted value
        or its label, the current value ticked. */
    juce::PopupMenu buildMenu() const;

    /** Applies a menu result: 0 (dismissed), ids outside the range and the current value change
        nothing. */
    void handleMenuResult (int result);

    bool popupOnClick = false;
    std::function<void (int)> onChange;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override;
    void enabledMouseDrag (const juce::MouseEvent&) override;
    void enabledMouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    int minimum, maximum;

private:
    void changeByUser (int newValue);

    int dragStartValue = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericTextControl)
};
