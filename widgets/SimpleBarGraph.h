#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A read-only bar filled to a proportion 0..1: from the left when wider than high, else from the
    bottom. */
class SimpleBarGraph : public juce::Component
{
public:
    SimpleBarGraph (juce::Colour barColour, juce::Colour outlineColour,
                    juce::Colour backgroundColour);

    /** Stores the value clamped to 0..1 and repaints; an equal value or NaN is ignored. Never
        calls back. */
    void setValue (float newValue);
    float getValue() const noexcept { return value; }

    void paint (juce::Graphics& g) override;

    juce::Colour barColour;
    juce::Colour backgroundColour;
    juce::Colour outlineColour;

protected:
    /** Stores an already clamped value; returns false when it equals the current one. */
    bool storeValue (float clampedValue);

    float value = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleBarGraph)
};
