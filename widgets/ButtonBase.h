#pragma once

#include "widgets/GestureControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A button with four colours that never takes the keyboard focus; subclasses draw it. */
class ButtonBase : public GestureControl<juce::Button>
{
public:
    explicit ButtonBase (juce::String name);

    juce::Colour fillColour;
    juce::Colour downColour;
    juce::Colour onColour;
    juce::Colour outlineColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonBase)
};
