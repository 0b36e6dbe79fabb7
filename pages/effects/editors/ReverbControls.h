#pragma once

#include "pages/effects/editors/KnobRowEditor.h"

/** The editor of one reverb instance (0 or 1); its damping is not edited here. Knob i reports
 * through the i-th callback; the setters never call back. */
class ReverbControls : public KnobRowEditor
{
public:
    explicit ReverbControls (int instance);

    void setType (float x, int value);
    void setDecay (float x);

    std::function<void (float)> onTypeChange;
    std::function<void (float)> onDecayChange;
    const int instance;

private:
    LabeledKnobWithReadout& typeKnob;
    LabeledKnobWithReadout& decayKnob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbControls)
};
