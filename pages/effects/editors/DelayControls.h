/*
 * Declares the delay's knob row, its outgoing callbacks and the setters that bring values in.
 */
#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of one delay instance (0 or 1). Knob i reports through the i-th callback; the setters
 * never call back. */
class DelayControls : public KnobRowEditor
{
public:
    explicit DelayControls (int instance);

    void setTime (float x);
    void setSyncTime (float x, int value);
    void setFeedback (float x);
    void setRatio (float x, int value);
    void setWidth (float x);
    void setSlewRate (float x);

    /* These may be assigned or replaced after construction: each knob refers to the member itself
       and tests it at every change, so an empty one is skipped. */
    std::function<void (float)> onTimeChange;
    std::function<void (float)> onSyncTimeChange;
    std::function<void (float)> onFeedbackChange;
    std::function<void (float)> onRatioChange;
    std::function<void (float)> onWidthChange;
    std::function<void (float)> onSlewRateChange;
    /* Becomes instance + 1 in the parameter names: 1 gives "Delay2" plus a suffix. */
    const int instance;

private:
    LabeledKnobWithReadout& timeKnob;
    LabeledKnobWithReadout& syncTimeKnob;
    LabeledKnobWithReadout& feedbackKnob;
    LabeledKnobWithReadout& ratioKnob;
    LabeledKnobWithReadout& widthKnob;
    LabeledKnobWithReadout& slewRateKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayControls)
};
