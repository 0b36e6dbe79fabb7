#pragma once

#include "widgets/GestureControl.h"
#include "widgets/RotatedTextIndicator.h"

#include <functional>

/** A vertical caption that a click switches between its two colours; onToggle reports true
    when the second colour (index 1) is now shown. */
class RotatedTextToggle : public GestureControl<RotatedTextIndicator>
{
public:
    /** `colours` points to two colours (copied); the font is the framework's at that height. */
    RotatedTextToggle (juce::String text, const juce::Colour* colours, int justification,
                       float fontHeight);

    std::function<void (bool)> onToggle;

protected:
    void enabledMouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RotatedTextToggle)
};
