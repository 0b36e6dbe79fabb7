#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"
#include "widgets/SimpleKnob.h"

#include <functional>

/** Unison: how many voices stack on each note and how far they detune. Binds nothing:
    callbacks out, silent setters in. */
class UnisonControls : public juce::Component
{
public:
    UnisonControls();

    std::function<void (int)> onVoicesChange;
    std::function<void (float)> onDetuneChange;

    void setVoices (int index);
    void setDetune (float value);

    MultiTextControl& getVoicesChooser() noexcept { return voicesChooser; }
    SimpleKnob& getDetuneKnob() noexcept { return detuneKnob; }
    FittedTextIndicator& getVoicesCaption() noexcept { return voicesCaption; }
    FittedTextIndicator& getDetuneCaption() noexcept { return detuneCaption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SimpleKnob detuneKnob{ 0.0, 1.0 };
    FittedTextIndicator voicesCaption;
    FittedTextIndicator detuneCaption;
    MultiTextControl voicesChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UnisonControls)
};
