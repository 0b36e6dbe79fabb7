/*
 * Declares a panel that pairs a knob, a numeric field and a chooser with a caption each. The owner
 * pushes values in through the setters and assigns a function for each value it wants to hear
 * about. The controls are plain members, so a reference from a getter is good only while the panel
 * lives.
 */
#pragma once

#include "widgets/FittedTextIndicator.h"
#include "widgets/MultiTextControl.h"
#include "widgets/NumericTextControl.h"
#include "widgets/SimpleKnob.h"

#include <functional>

/** Portamento: its time, the pre-glide interval and the glide curve. Binds nothing: callbacks
    out, silent setters in. */
class PortamentoControls : public juce::Component
{
public:
    PortamentoControls();

    /* Empty until the owner assigns them; calling an empty std::function throws, so each call
       needs a test first. */
    std::function<void (float)> onTimeChange;
    std::function<void (int)> onPreGlideChange;
    std::function<void (int)> onModeChange;

    void setTime (float value);
    void setPreGlide (int semitones);
    void setMode (int index);

    SimpleKnob& getTimeKnob() noexcept { return timeKnob; }
    NumericTextControl& getPreGlideControl() noexcept { return preGlide; }
    MultiTextControl& getModeChooser() noexcept { return modeChooser; }
    FittedTextIndicator& getTimeCaption() noexcept { return timeCaption; }
    FittedTextIndicator& getPreGlideCaption() noexcept { return preGlideCaption; }
    FittedTextIndicator& getModeCaption() noexcept { return modeCaption; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    SimpleKnob timeKnob{ 0.0, 1.0 };
    NumericTextControl preGlide;
    MultiTextControl modeChooser;
    FittedTextIndicator timeCaption, preGlideCaption, modeCaption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PortamentoControls)
};
