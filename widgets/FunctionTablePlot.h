#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

class ShapeTable;

/** Plots a table of floats as a polyline: the table's points spread across the width, the
    range from `minimum` (bottom) to `maximum` (top), with half the margin kept free on each
    side. A disabled plot shows no curve. */
class FunctionTablePlot : public juce::Component
{
public:
    /** Does not take ownership of `table`, which may be null. */
    FunctionTablePlot (const ShapeTable* table, int margin, float minimum, float maximum);

    /** Stores the table and repaints. */
    void setTable (const ShapeTable* newTable);
    const ShapeTable* getTable() const noexcept { return table; }

    /** These store only; the owner repaints when it wants the change shown. */
    void setRange (float newMinimum, float newMaximum);
    void setAutoRange();
    void setColours (juce::Colour background, juce::Colour outline, juce::Colour line);
    void setLineThickness (float thickness);

    /** The mapping from (point index, table value) to pixels for the current size and range;
        nothing when the range is empty or not finite, where no curve can be drawn. */
    std::optional<juce::AffineTransform> getPlotTransform() const;

    void paint (juce::Graphics& g) override;

private:
    /** The range paint uses: the stored one, or the table's own with auto range. */
    juce::Range<float> getEffectiveRange() const;

    const ShapeTable* table = nullptr;
    int margin = 0;
    juce::Colour backgroundColour;
    juce::Colour outlineColour;
    juce::Colour lineColour;
    float lineThickness = 2.0f;
    bool autoRange = false;
    float minimum = 0.0f;
    float maximum = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FunctionTablePlot)
};
