#pragma once

#include "widgets/GestureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's flat rotary knob: a filled disc with a pointer dot, 288 degrees of travel
    clockwise through the top. Only the disc takes the mouse; the corners pass clicks through to
    what lies below. */
class SimpleKnob : public GestureControl<juce::Slider>
{
public:
    SimpleKnob (double minimum, double maximum);

    /** Sets the value like the slider does, but ignores NaN: a NaN would otherwise be stored and
        leave the pointer nowhere. */
    void setValue (double newValue,
                   juce::NotificationType notification = juce::sendNotificationAsync);

    /** Radius of the disc for the current size; never negative, so a knob too small for its ring
        draws nothing rather than an inverted circle. */
    float getKnobRadius() const;

    /** The panels' dark knob: a near-black body, a grey ring and a dimmed pointer. */
    void useDarkBody();
    juce::Point<float> getKnobCentre() const;

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    float startAngle = 1.2f * juce::MathConstants<float>::pi;
    float endAngle = 2.8f * juce::MathConstants<float>::pi;
    juce::Colour fillColour;
    juce::Colour outlineColour;
    juce::Colour pointerColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleKnob)
};
