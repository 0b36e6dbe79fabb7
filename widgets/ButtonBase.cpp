#include "widgets/ButtonBase.h"

#include "widgets/Palette.h"

ButtonBase::ButtonBase (juce::String name)
    : GestureControl (name)
    , fillColour (Palette::textDim)
    , downColour (Palette::textBright)
    , onColour (Palette::textBright)
    , outlineColour (Palette::textBright)
{
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}
