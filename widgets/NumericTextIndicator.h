#pragma once

#include "widgets/SimpleTextIndicator.h"

#include <vector>

/** An integer shown through a printf-style format (the text given to the base), with the
    display offset added, or the text of a value label. */
class NumericTextIndicator : public SimpleTextIndicator
{
public:
    struct ValueLabel
    {
        int value;
        juce::String text;
    };

    NumericTextIndicator (juce::String format, int numColours, const juce::Colour* colours,
                          int justification, juce::Font font, int displayOffset);

    /** Stores and repaints when the value differs; no clamping, never notifies. */
    void setValue (int newValue);
    int getValue() const noexcept { return value; }

    /** Appends a label; the first label whose value matches is shown. */
    void addValueLabel (int labelValue, juce::String labelText);

    int getDisplayOffset() const noexcept { return displayOffset; }

    /** The text as painted for the current value. */
    virtual juce::String getDisplayText() const;

    void paint (juce::Graphics&) override;

protected:
    /** The label of a value (compared without the display offset) or the formatted value. */
    juce::String formatValue (int valueToShow) const;
    const ValueLabel* findValueLabel (int valueToFind) const;

    int value = 0;

private:
    std::vector<ValueLabel> valueLabels;
    int displayOffset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NumericTextIndicator)
};
