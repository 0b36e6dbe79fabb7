#include "widgets/ButtonBase.h"

#include "widgets/Palette.h"

ButtonBase::ButtonBase (juce::String name)
    : juce::Button (name),
      fillColour (textDim),
      downColour (textBright),
      onColour (textBright),
      outlineColour (textBright)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}
