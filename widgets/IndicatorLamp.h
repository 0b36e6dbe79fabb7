#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rectangle filled with the lamp colour while on. It never takes the mouse. */
class IndicatorLamp : public juce::Component, public juce::Timer
{
public:
    explicit IndicatorLamp (juce::Colour lampColour);

    /** Repaints only on a change. */
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept { return on; }

    /** Lights the lamp and turns it off after `milliseconds`; a flash while lit restarts the
        wait. */
    void flash (int milliseconds);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::Colour lampColour;

protected:
    bool on = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IndicatorLamp)
};
