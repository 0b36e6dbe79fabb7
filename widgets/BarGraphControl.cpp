#include "widgets/BarGraphControl.h"

#include <cmath>

BarGraphControl::BarGraphControl (juce::Colour bar, juce::Colour outline, juce::Colour background,
                                  int marginXToUse, int marginYToUse, bool bipolarRange)
    : GestureControl (bar, outline, background)
    , marginX (marginXToUse)
    , marginY (marginYToUse)
    , bipolar (bipolarRange)
{
}

float BarGraphControl::clampToRange (float v) const
{
    return juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, v);
}

void BarGraphControl::setValue (float newValue, bool notify)
{
    // Clamping would not stop a NaN: every comparison with it is false, so jlimit would hand it
    // on.
    if (std::isnan (newValue))
        return;

    if (storeValue (clampToRange (newValue)) && notify && onChange)
        onChange (value);
}

void BarGraphControl::applyUserValue (float v)
{
    if (storeValue (clampToRange (v)) && onChange)
        onChange (value);
}

void BarGraphControl::enabledMouseDown (const juce::MouseEvent&)
{
    dragStartValue = value;
}

void BarGraphControl::enabledMouseDrag (const juce::MouseEvent& e)
{
    if (getWidth() > getHeight())
        applyUserValue (dragStartValue + 0.01f * (float) e.getDistanceFromDragStartX());
    else
        applyUserValue (dragStartValue - 0.01f * (float) e.getDistanceFromDragStartY());
}

void BarGraphControl::enabledMouseWheelMove (const juce::MouseEvent&,
                                             const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    applyUserValue (value + (wheel.deltaY > 0.0f ? 0.01f : -0.01f));
}

juce::Rectangle<int> BarGraphControl::getInnerBounds() const
{
    return { marginX, marginY, juce::jmax (0, getWidth() - 2 * marginX),
             juce::jmax (0, getHeight() - 2 * marginY) };
}

void BarGraphControl::paint (juce::Graphics& g)
{
    paintBar (g, getInnerBounds(), bipolar);
}

void BarGraphControl::paintBar (juce::Graphics& g, juce::Rectangle<int> area, bool useBipolar)
{
    g.setColour (backgroundColour);
    g.fillRect (area);

    auto x = area.getX();
    auto y = area.getY();
    auto w = area.getWidth();
    auto h = area.getHeight();
    const bool horizontal = w > h;
    const bool negative = useBipolar && value < 0.0f;
    auto a = value;

    // A bipolar bar uses the half on its side of the centre; the positive vertical and negative
    // horizontal halves are filled to 0.999 at most, so a full bar leaves the row or column
    // nearest the centre line empty.
    if (useBipolar)
    {
        if (horizontal)
        {
            if (!negative)
                x += w / 2;
            else
                a = juce::jmin (-a, 0.999f);
            // Subtracting the rounded-down half keeps an odd pixel: a width of 101 starts the
            // positive half at 50 and leaves it 51.
            w -= w / 2;
        }
        else
        {
            if (!negative)
                a = juce::jmin (a, 0.999f);
            else
            {
                y += h / 2;
                a = juce::jmin (-a, 1.0f);
            }
            h -= h / 2;
        }
    }

    juce::Rectangle<int> bar;
    // A bipolar bar at 0 still shows one pixel at the centre, while a unipolar one is empty.
    const auto minimum = useBipolar ? 1 : 0;

    if (horizontal)
    {
        // Negative bars end near the centre: for -0.25 in a width of 100, w is 50, so the bar
        // starts at 37 and is 12 wide.
        if (negative)
            bar = { x + (int) ((1.0f - a) * (float) w), y, juce::jmax (1, (int) ((float) w * a)),
                    h };
        else
            bar = { x, y, juce::jmax (minimum, (int) ((float) w * a)), h };
    }
    else
    {
        if (negative)
            bar = { x, y, w, juce::jmax (1, (int) ((float) h * a)) };
        else
            bar = { x, y + (int) ((1.0f - a) * (float) h), w,
                    juce::jmax (minimum, (int) ((float) h * a)) };
    }

    g.setColour (barColour);
    g.fillRect (bar);
    g.setColour (outlineColour);
    g.drawRect (bar, 1);
}
