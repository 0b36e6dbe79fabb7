/*
 * Declares a row of six knobs: the user's turns leave through the std::function members, and new
 * values come in through the setters. KnobRowEditor owns the knobs; the private references only
 * give them names.
 */
#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of one chorus/phaser instance (0 to 3). Knob i reports through the i-th callback; the
 * setters never call back. */
class ChorusPhaserControls : public KnobRowEditor
{
public:
    explicit ChorusPhaserControls (int instance);

    void setMode (float x, int value);
    void setRate (float x);
    void setRateSync (float x, int value);
    void setFeedback (float x);
    void setModDepth (float x);
    void setDelay (float x);

    std::function<void (float)> onModeChange;
    std::function<void (float)> onRateChange;
    std::function<void (float)> onRateSyncChange;
    std::function<void (float)> onFeedbackChange;
    std::function<void (float)> onModDepthChange;
    std::function<void (float)> onDelayChange;
    /* Counts from zero. The binding puts instance + 1 into the parameter names, so 0 leads to
       names that start with "Phaser/Chorus1". */
    const int instance;

private:
    LabeledKnobWithReadout& modeKnob;
    LabeledKnobWithReadout& rateKnob;
    LabeledKnobWithReadout& rateSyncKnob;
    LabeledKnobWithReadout& feedbackKnob;
    LabeledKnobWithReadout& modDepthKnob;
    LabeledKnobWithReadout& delayKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusPhaserControls)
};
