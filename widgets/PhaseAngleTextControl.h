#pragma once

#include "widgets/NumericTextControl.h"

/** A phase in degrees: three degrees per step, and "Free" at the top of the range. */
class PhaseAngleTextControl : public NumericTextControl
{
public:
    using NumericTextControl::NumericTextControl;

    juce::String getDisplayText() const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhaseAngleTextControl)
};
