#pragma once

#include "widgets/NumericTextControl.h"

/** A MIDI note shown by name (sharps, middle C = "C3"), optionally "Off" at the minimum. */
class NoteNumberControl : public NumericTextControl
{
public:
    using NumericTextControl::NumericTextControl;

    juce::String getDisplayText() const override;

    bool offAtMinimum = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteNumberControl)
};
