/*
 * Declares the equalizer's knob row. It carries no instance number, unlike the chorus/phaser,
 * compressor, delay and distortion editors.
 */
#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of the equalizer. Knob i reports through the i-th callback; the setters never call
 * back. */
class EqualizerControls : public KnobRowEditor
{
public:
    EqualizerControls();

    void setBassLevel (float x);
    void setMidLevel (float x);
    void setTrebleLevel (float x);
    void setBassFreq (float x);
    void setMidFreq (float x);
    void setTrebleFreq (float x);

    std::function<void (float)> onBassLevelChange;
    std::function<void (float)> onMidLevelChange;
    std::function<void (float)> onTrebleLevelChange;
    std::function<void (float)> onBassFreqChange;
    std::function<void (float)> onMidFreqChange;
    std::function<void (float)> onTrebleFreqChange;

private:
    /* These refer to knobs held by the base class, and a reference can't be rebound, so each must
       be initialised from its addKnob call. Their order here sets the order of those calls and so
       the row from left to right. */
    LabeledKnobWithReadout& bassLevelKnob;
    LabeledKnobWithReadout& midLevelKnob;
    LabeledKnobWithReadout& trebleLevelKnob;
    LabeledKnobWithReadout& bassFreqKnob;
    LabeledKnobWithReadout& midFreqKnob;
    LabeledKnobWithReadout& trebleFreqKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualizerControls)
};
