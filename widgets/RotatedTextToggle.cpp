/*
 * Switches the caption between colour 0 and colour 1 on each enabled mouse press.
 */
#include "widgets/RotatedTextToggle.h"

RotatedTextToggle::RotatedTextToggle (juce::String textToShow, const juce::Colour* colours,
                                      int justificationFlags, float fontHeight)
    : GestureControl (std::move (textToShow), 2, colours, justificationFlags,
                      juce::Font (fontHeight, juce::Font::plain))
{
    // SimpleTextIndicator's constructor turns clicks off, so they must be turned on again
    // afterwards.
    setInterceptsMouseClicks (true, true);
}

void RotatedTextToggle::enabledMouseDown (const juce::MouseEvent&)
{
    setColourIndex (getColourIndex() == 0 ? 1 : 0);

    if (onToggle)
        onToggle (getColourIndex() == 1);
}
