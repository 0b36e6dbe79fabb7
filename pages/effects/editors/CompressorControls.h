/*
 * Declares the compressor's knob row, with one callback and one setter for each knob.
 */
#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of one compressor instance (0 or 1). Knob i reports through the i-th callback; the
 * setters never call back. */
class CompressorControls : public KnobRowEditor
{
public:
    explicit CompressorControls (int instance);

    void setRatio (float x, int value);
    void setThreshold (float x);
    void setAttack (float x);
    void setRelease (float x);
    void setHold (float x);
    void setAutoGain (float x);

    std::function<void (float)> onRatioChange;
    std::function<void (float)> onThresholdChange;
    std::function<void (float)> onAttackChange;
    std::function<void (float)> onReleaseChange;
    std::function<void (float)> onHoldChange;
    std::function<void (float)> onAutoGainChange;
    const int instance;

private:
    /* Members are initialised in the order declared here, whatever the constructor's list says.
       Each initialiser calls addKnob, which appends to the row, so moving a line here moves its
       knob on screen. */
    LabeledKnobWithReadout& ratioKnob;
    LabeledKnobWithReadout& thresholdKnob;
    LabeledKnobWithReadout& attackKnob;
    LabeledKnobWithReadout& releaseKnob;
    LabeledKnobWithReadout& holdKnob;
    LabeledKnobWithReadout& autoGainKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorControls)
};
