/*
 * Keeps a proportion and paints it as an outlined bar; setValue() filters and clamps, storeValue()
 * stores and repaints on a change.
 */
#include "widgets/SimpleBarGraph.h"

#include <cmath>

SimpleBarGraph::SimpleBarGraph (juce::Colour bar, juce::Colour outline, juce::Colour background)
    : barColour (bar)
    , backgroundColour (background)
    , outlineColour (outline)
{
}

void SimpleBarGraph::setValue (float newValue)
{
    // NaN would pass through jlimit unchanged and never compare equal, so it is stopped here.
    if (std::isnan (newValue) || newValue == value)
        return;

    // At 1, a new 1.5 gets this far but clamps to 1, and storeValue() skips the repaint.
    storeValue (juce::jlimit (0.0f, 1.0f, newValue));
}

bool SimpleBarGraph::storeValue (float clampedValue)
{
    if (clampedValue == value)
        return false;

    value = clampedValue;
    repaint();
    return true;
}

void SimpleBarGraph::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds();
    const auto w = b.getWidth();
    const auto h = b.getHeight();

    g.fillAll (backgroundColour);

    // At 20 by 100 and value 0.25 the bar is 25 high from y = 75, so it stands on the bottom edge.
    const auto bar =
        w > h ? juce::Rectangle<int> (b.getX(), b.getY(), (int) ((float) w * value), h)
              : juce::Rectangle<int> (b.getX(), b.getY() + (int) ((1.0f - value) * (float) h), w,
                                      (int) ((float) h * value));
    g.setColour (barColour);
    g.fillRect (bar);
    g.setColour (outlineColour);
    g.drawRect (bar, 1);
}
