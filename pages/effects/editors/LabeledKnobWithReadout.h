#pragma once

#include "widgets/SimpleKnob.h"
#include "widgets/SimpleTextIndicator.h"

#include <functional>

/** A knob with its caption and a read-out below it, as the effect editors show them. Only the
    inner knob takes the mouse; the outer component holds the children and draws the caption. */
class LabeledKnobWithReadout : public SimpleKnob
{
public:
    LabeledKnobWithReadout (const char* caption, int readoutWidth);

    /** The knob at `x` and the read-out showing it with one decimal; no callback. */
    void setValue (float x);
    /** The knob only; no callback. */
    void setKnobValue (float x);
    void setReadoutText (const juce::String& text);

    SimpleKnob& getKnob() noexcept { return knob; }
    const SimpleTextIndicator& getReadout() const noexcept { return readout; }
    const juce::String& getCaption() const noexcept { return caption; }

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The inner knob's value after every change by the user. */
    std::function<void (float)> onValueChange;

private:
    const int readoutWidth;
    const juce::String caption;
    SimpleTextIndicator readout;
    SimpleKnob knob{ 0.0, 1.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabeledKnobWithReadout)
};
