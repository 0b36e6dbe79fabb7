/*
 * Draws a ShapeTable as a stroked line inside a component. paint asks getPlotTransform for the
 * mapping, which takes its limits from getEffectiveRange; nothing is cached, so changed table
 * values appear at the next repaint. The table is only pointed to and must outlive its use here.
 */
#include "widgets/FunctionTablePlot.h"

#include "widgets/Palette.h"
#include "widgets/ShapeTable.h"

#include <cmath>

FunctionTablePlot::FunctionTablePlot (const ShapeTable* tableToPlot, int marginToUse,
                                      float minimumValue, float maximumValue)
    : table (tableToPlot)
    , margin (marginToUse)
    , backgroundColour (Palette::transparent)
    , outlineColour (Palette::transparent)
    , lineColour (Palette::textBright)
    , minimum (minimumValue)
    , maximum (maximumValue)
{
}

void FunctionTablePlot::setTable (const ShapeTable* newTable)
{
    table = newTable;
    repaint();
}

// Fixing a range also leaves auto range, or the stored limits would be ignored.
void FunctionTablePlot::setRange (float newMinimum, float newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    autoRange = false;
}

void FunctionTablePlot::setAutoRange()
{
    autoRange = true;
}

void FunctionTablePlot::setColours (juce::Colour background, juce::Colour outline,
                                    juce::Colour line)
{
    backgroundColour = background;
    outlineColour = outline;
    lineColour = line;
}

void FunctionTablePlot::setLineThickness (float thickness)
{
    lineThickness = thickness;
}

juce::Range<float> FunctionTablePlot::getEffectiveRange() const
{
    if (!autoRange || table == nullptr || table->getSize() <= 0 || table->getData() == nullptr)
        return { minimum, maximum };

    const auto* t = table->getData();
    auto lo = t[0];
    auto hi = t[0];

    for (int i = 1; i < table->getSize(); ++i)
    {
        lo = juce::jmin (lo, t[i]);
        hi = juce::jmax (hi, t[i]);
    }

    // A flat table has no range of its own: centre its line vertically.
    if (lo == hi)
        return { lo - 1.0f, hi + 1.0f };

    return { lo, hi };
}

std::optional<juce::AffineTransform> FunctionTablePlot::getPlotTransform() const
{
    const auto range = getEffectiveRange();
    const auto span = range.getEnd() - range.getStart();
    const auto n = table != nullptr ? table->getSize() : 0;

    // Guards the divisions by n and span below. A reversed range stops here too, since juce::Range
    // raises an end below the start to the start, giving span 0.
    if (n <= 0 || !std::isfinite (span) || span == 0.0f || !std::isfinite (range.getStart()))
        return std::nullopt;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto m = (float) margin;

    // The negative scale flips y, which grows downwards on screen. With width 204, height 104,
    // margin 4, 100 points and range -1 to 1, index 0 lands at x 2 and index 99 at x 200; value -1
    // lands at y 102 and value 1 at y 2.
    return juce::AffineTransform::translation (0.0f, -range.getStart())
        .scaled ((w - m) / (float) n, -(h - m) / span)
        .translated (m * 0.5f, m * 0.5f + h - m);
}

void FunctionTablePlot::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    const auto transform = getPlotTransform();

    // A transform exists only for a table with points, so table is not null once the first test
    // passes.
    if (transform && isEnabled() && table->getData() != nullptr)
    {
        const auto* t = table->getData();
        juce::Path path;
        path.startNewSubPath (0.0f, t[0]);

        for (int i = 1; i < table->getSize(); ++i)
            path.lineTo ((float) i, t[i]);

        // Transforming before stroking keeps the line thickness in pixels, unaffected by the
        // plot's scaling.
        path.applyTransform (*transform);
        g.setColour (lineColour);
        g.strokePath (path, juce::PathStrokeType (lineThickness));
    }

    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}
