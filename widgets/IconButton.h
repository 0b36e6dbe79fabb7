#pragma once

#include "widgets/GestureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A button drawn from an SVG whose root strokes with "currentColor": the icon is recoloured per
    state, dim while idle, plain under the mouse, bright under the mouse while on. */
class IconButton : public GestureControl<juce::DrawableButton>
{
public:
    /** Text that is not valid SVG leaves the button without images. */
    IconButton (const char* svgText, juce::Colour colour);

    /** A drawable of the SVG text with its root stroke set to `colour`, or null when the text is
        not SVG. */
    static std::unique_ptr<juce::Drawable> createStrokedDrawable (const char* svgText,
                                                                  juce::Colour colour);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
