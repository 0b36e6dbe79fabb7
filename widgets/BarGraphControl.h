#pragma once

#include "widgets/GestureControl.h"
#include "widgets/SimpleBarGraph.h"

#include <functional>

/** A bar graph the user drags (0.01 per pixel, up or right increases) or steps with the wheel
    (0.01 per notch). Unipolar bars hold 0..1; bipolar bars hold -1..1 and grow from the centre. */
class BarGraphControl : public GestureControl<SimpleBarGraph>
{
public:
    BarGraphControl (juce::Colour barColour, juce::Colour outlineColour,
                     juce::Colour backgroundColour, int marginX, int marginY, bool bipolar);

    /** Clamps to the control's range and stores it; an equal value or NaN is ignored. Calls
        `onChange` only when `notify` is true; owners refresh with false. */
    void setValue (float newValue, bool notify);

    bool isBipolar() const noexcept { return bipolar; }

    /** The bar's background area: the bounds less the margins. */
    juce::Rectangle<int> getInnerBounds() const;

    void paint (juce::Graphics& g) override;

    /** Called after every change by the user, with the stored value. */
    std::function<void (float)> onChange;

    int marginX = 0;
    int marginY = 0;

protected:
    void enabledMouseDown (const juce::MouseEvent& e) override;
    void enabledMouseDrag (const juce::MouseEvent& e) override;
    void enabledMouseWheelMove (const juce::MouseEvent& e,
                                const juce::MouseWheelDetails& wheel) override;
    void paintBar (juce::Graphics& g, juce::Rectangle<int> area, bool useBipolar);

private:
    float clampToRange (float v) const;
    void applyUserValue (float v);

    bool bipolar = false;
    float dragStartValue = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarGraphControl)
};
