#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of one distortion instance (0 or 1); its output level is not edited here. Knob i
 * reports through the i-th callback; the setters never call back. */
class DistortionControls : public KnobRowEditor
{
public:
    explicit DistortionControls (int instance);

    void setType (float x, int value);
    void setCompensation (float x);

    std::function<void (float)> onTypeChange;
    std::function<void (float)> onCompensationChange;
    const int instance;

private:
    LabeledKnobWithReadout& typeKnob;
    LabeledKnobWithReadout& compensationKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionControls)
};
