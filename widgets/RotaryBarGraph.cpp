/*
 * Draws a value as a ring segment over a fixed background ring. resized() fits the largest centred
 * square into the component, and paint() draws both rings in it. The inherited value reaches the
 * picture only through getValueAngle().
 */
#include "widgets/RotaryBarGraph.h"

RotaryBarGraph::RotaryBarGraph (juce::Colour bar, juce::Colour outline, juce::Colour background,
                                bool bipolarRange)
    : SimpleBarGraph (bar, outline, background)
    , bipolar (bipolarRange)
    , startAngle (bipolarRange ? 0.0f : -2.7052603f)
{
}

float RotaryBarGraph::getValueAngle() const
{
    // A bipolar 0.25 gives t = -0.5, half way to the left end at about -1.35; a unipolar 0.5 gives
    // angle 0, the top.
    const auto t = bipolar ? 2.0f * value - 1.0f : value;
    return startAngle + (endAngle - startAngle) * t;
}

void RotaryBarGraph::resized()
{
    const auto b = getLocalBounds().toFloat();
    const auto s = juce::jmin (b.getWidth(), b.getHeight());
    area = { b.getX() + (b.getWidth() - s) / 2.0f, b.getY() + (b.getHeight() - s) / 2.0f, s, s };
    centre = area.getCentre();
    radius = s / 2.0f;
}

void RotaryBarGraph::paint (juce::Graphics& g)
{
    juce::Path track;
    // The last argument is the hole's share of the outer diameter, so a larger number makes a
    // thinner ring.
    track.addPieSegment (area, -endAngle, endAngle, thickness);
    g.setColour (backgroundColour);
    g.fillPath (track);

    // An empty arc (value at the start) would still stroke a radial hairline.
    const auto angle = getValueAngle();
    if (angle == startAngle)
        return;

    juce::Path arc;
    arc.addPieSegment (area, startAngle, angle, thickness);
    g.setColour (barColour);
    g.fillPath (arc);
    g.setColour (outlineColour);
    g.strokePath (arc, juce::PathStrokeType (0.25f));
}
