#pragma once

#include "widgets/SimpleBarGraph.h"

/** A bar graph drawn as a ring segment of 310 degrees: unipolar graphs grow clockwise from the
    lower left, bipolar graphs grow from the top towards either side (0.5 is the centre). The
    value is set with `SimpleBarGraph::setValue`, 0..1 in both cases. */
class RotaryBarGraph : public SimpleBarGraph
{
public:
    RotaryBarGraph (juce::Colour barColour, juce::Colour outlineColour,
                    juce::Colour backgroundColour, bool bipolar);

    /** The end angle of the value arc, clockwise from the top in radians. */
    float getValueAngle() const;
    float getStartAngle() const noexcept { return startAngle; }
    float getEndAngle() const noexcept { return endAngle; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    bool bipolar = false;
    float thickness = 0.5f;
    float startAngle = 0.0f;
    float endAngle = 2.7052603f;
    juce::Rectangle<float> area;
    juce::Point<float> centre;
    float radius = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotaryBarGraph)
};
