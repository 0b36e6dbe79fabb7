#pragma once

#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

#include <functional>

/** The pan section of the effects page: position, auto-pan rate and depth, and the auto-pan
    sync rate. Binds nothing itself; the setters never call back. */
class PanControls : public juce::Component
{
public:
    PanControls();

    void setPosition (float x);
    void setRate (float x);
    void setDepth (float x);
    void setSyncRate (int index);

    void paint (juce::Graphics&) override;
    void resized() override;

    std::function<void (float)> onPositionChange, onRateChange, onDepthChange;
    std::function<void (int)> onSyncRateChange;

    SimpleTextIndicator autoCaption, positionCaption, rateCaption, depthCaption, syncRateCaption;
    SimpleKnob positionKnob{ 0.0, 1.0 }, rateKnob{ 0.0, 1.0 }, depthKnob{ 0.0, 1.0 };
    MultiTextControl syncRateChooser;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanControls)
};
