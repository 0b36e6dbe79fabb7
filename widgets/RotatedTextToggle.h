#pragma once

#include "widgets/RotatedTextIndicator.h"

#include <functional>

/** A vertical caption that a click switches between its two colours; onToggle reports true
    when the second colour (index 1) is now shown. */
class RotatedTextToggle : public RotatedTextIndicator
{
public:
    /** `colours` points to two colours (copied); the font is the framework's at that height. */
    RotatedTextToggle (juce::String text, const juce::Colour* colours, int justification,
                       float fontHeight);

    void mouseDown (const juce::MouseEvent&) override;

    std::function<void (bool)> onToggle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotatedTextToggle)
};
